// Replays every file of the folders named on the command line through the fuzz target linked
// with it, in name order. A past crash kept in a corpus crashes this run again, naming its file;
// an input that takes longer than libFuzzer's time-out in scripts/fuzz fails the run too, so that
// a reader whose time grows faster than its input stays caught.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
// scripts/fuzz runs libFuzzer with -timeout=10.
constexpr qint64 timeoutMs = 10000;
} // namespace

int main(int argc, char** argv) {
    QTextStream out(stderr);
    int replayed = 0;
    int late = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir corpus(QString::fromLocal8Bit(argv[i]));
        const QFileInfoList files = corpus.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            QFile input(file.filePath());
            if (!input.open(QIODevice::ReadOnly)) {
                out << "Illisible : " << file.filePath() << Qt::endl;
                return 1;
            }
            const QByteArray bytes = input.readAll();
            out << file.fileName() << Qt::flush;
            QElapsedTimer clock;
            clock.start();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            const qint64 elapsed = clock.elapsed();
            if (elapsed > timeoutMs) {
                out << " : trop lente (" << elapsed << " ms, au plus " << timeoutMs << " ms)";
                ++late;
            }
            out << Qt::endl;
            ++replayed;
        }
    }
    out << replayed << " entrées rejouées" << Qt::endl;
    // An empty or missing corpus replays nothing and proves nothing.
    return replayed > 0 && late == 0 ? 0 : 1;
}
