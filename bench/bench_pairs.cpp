// Start-up and memory of the program against a bare Qt Widgets window (bare_window), run in
// interleaved pairs in the same run so that both meet the same machine load:
//   - start-up to the first painted login window: CPU time of the process (the figure judged:
//     a loaded machine stretches wall time, not CPU time) and wall time from the start of the
//     process (printed beside it);
//   - resident size at the first paint of the main window holding a 1,000-line invoice.
// The ratio is program / bare window (one line of text). Start-up compares the fastest run of
// each: a run's CPU time also takes in the moments the machine's host holds its virtual processor
// (the same binary, run twice in a row, measured 60 and then 85 ms), which fall at random and only
// ever add; the fastest run is the one they touched least. The medians are printed beside it.
// Memory compares the medians.
// Two reference windows run in the same rounds, and the ratios against them are printed (not
// judged): the bare window with nothing in it, and a window showing text and holding a network
// access manager (networked_window), the least a cash desk's window loads.

#include "bench_report.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <ranges>

namespace {

struct Run {
    double wallUs = 0;
    double cpuUs = 0;
    double rssKb = 0;
};

// Runs one child and reads its first-paint line; wall time counts from just before the start.
Run runOnce(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const double started = BenchReport::monotonicMicroseconds();
    process.start(program, arguments);
    if (!process.waitForFinished(300'000) || process.exitCode() != 0)
        qFatal("%s did not run to its first paint: %s", qPrintable(program),
               process.readAllStandardError().constData());
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QRegularExpression line(QStringLiteral("painted_us=(\\d+) cpu_us=(\\d+) rss_kb=(\\d+)"));
    const QRegularExpressionMatch match = line.match(output);
    if (!match.hasMatch())
        qFatal("%s printed no first-paint line", qPrintable(program));
    return {match.captured(1).toDouble() - started, match.captured(2).toDouble(), match.captured(3).toDouble()};
}

// A window measured beside the pairs, for reference: how much of the gap any window of its
// kind pays.
struct Reference {
    const char* name;
    QString program;
    QStringList arguments;
    std::vector<Run> runs;
};

struct Pairs {
    std::vector<Run> program;
    std::vector<Run> bare;
    std::vector<Reference> references;

    double ratio(double Run::*figure, const std::vector<Run>& yardstick) const {
        return medianOf(program, figure) / medianOf(yardstick, figure);
    }
    double fastestRatio(double Run::*figure) const { return fastestOf(program, figure) / fastestOf(bare, figure); }
    static double fastestOf(const std::vector<Run>& runs, double Run::*figure) {
        return std::ranges::min(runs | std::views::transform([figure](const Run& run) { return run.*figure; }));
    }
    double medianOf(const std::vector<Run>& runs, double Run::*figure) const {
        std::vector<double> values;
        for (const Run& run : runs)
            values.push_back(run.*figure);
        return BenchReport::median(values);
    }
    // One line per reference window: the program's ratio to it, and its own figure.
    void printReferences(const char* label, double Run::*figure, double scale, int decimals, const char* unit) const {
        for (const Reference& reference : references)
            std::printf("%-58s %10.2f x   (reference: %s, %.*f %s)\n", label, ratio(figure, reference.runs),
                        reference.name, decimals, medianOf(reference.runs, figure) / scale, unit);
    }
};

// The references run in every round, after the pair.
Pairs runPairs(int count, const QString& program, const QStringList& arguments, const QString& bare,
               std::vector<Reference> references) {
    Pairs pairs;
    pairs.references = std::move(references);
    for (int i = 0; i < count; ++i) {
        // Which of the two goes first alternates too.
        if (i % 2 == 0) {
            pairs.program.push_back(runOnce(program, arguments));
            pairs.bare.push_back(runOnce(bare, {}));
        } else {
            pairs.bare.push_back(runOnce(bare, {}));
            pairs.program.push_back(runOnce(program, arguments));
        }
        for (Reference& reference : pairs.references)
            reference.runs.push_back(runOnce(reference.program, reference.arguments));
    }
    return pairs;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString program = dir + QStringLiteral("/program_window");
    const QString bare = dir + QStringLiteral("/bare_window");
    const std::vector<Reference> references = {
        {"empty bare window", bare, {QStringLiteral("empty")}, {}},
        {"window with text and Qt Network", dir + QStringLiteral("/networked_window"), {}, {}},
    };
    QTemporaryDir temporary;
    const QString env = temporary.filePath(QStringLiteral(".env"));
    {
        QFile file(env);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(env));
        // Port 9 (discard) on loopback: nobody answers; these figures need no back-office.
        file.write("APP_FACTURATION_URL=http://127.0.0.1:9\nINSTALL_SERVER_URL=http://127.0.0.1:9\n");
    }
    const int count = argc > 1 ? atoi(argv[1]) : 9;

    std::printf("Start-up and memory against a bare Qt window (%d interleaved pairs)\n", count);
    const Pairs startUp = runPairs(count, program, {env, QStringLiteral("login")}, bare, references);
    std::printf("  start-up CPU, fastest: program %.1f ms, bare window %.1f ms; medians: %.1f ms, %.1f ms; "
                "wall, medians: %.1f ms, %.1f ms\n",
                Pairs::fastestOf(startUp.program, &Run::cpuUs) / 1000, Pairs::fastestOf(startUp.bare, &Run::cpuUs) / 1000,
                startUp.medianOf(startUp.program, &Run::cpuUs) / 1000, startUp.medianOf(startUp.bare, &Run::cpuUs) / 1000,
                startUp.medianOf(startUp.program, &Run::wallUs) / 1000,
                startUp.medianOf(startUp.bare, &Run::wallUs) / 1000);
    bool ok = BenchReport::atMost("start-up to the first painted login window (CPU)",
                                  startUp.fastestRatio(&Run::cpuUs), 1.2);
    std::printf("%-58s %10.2f x   (medians, for reference)\n", "start-up to the first painted login window (CPU)",
                startUp.ratio(&Run::cpuUs, startUp.bare));
    std::printf("%-58s %10.2f x   (wall time, for reference)\n", "start-up to the first painted login window (wall)",
                startUp.ratio(&Run::wallUs, startUp.bare));
    startUp.printReferences("start-up (CPU)", &Run::cpuUs, 1000, 1, "ms");

    const Pairs memory =
        runPairs(std::max(3, count / 2), program, {env, QStringLiteral("invoice"), QStringLiteral("1000")}, bare,
                 references);
    std::printf("  resident: program with 1,000 lines %.0f kB, bare window %.0f kB\n",
                memory.medianOf(memory.program, &Run::rssKb), memory.medianOf(memory.bare, &Run::rssKb));
    ok = BenchReport::atMost("resident size, 1,000-line invoice open", memory.ratio(&Run::rssKb, memory.bare), 1.3)
         && ok;
    memory.printReferences("resident size", &Run::rssKb, 1, 0, "kB");
    return ok ? 0 : 2;
}
