// The invoice entry measured the way the program runs: the real main window (MainApp, logged
// in, register open) with the program's style, the grid and the price panel connected,
// keys sent one at a time to the window with the events processed (and the window repainted)
// after each. Every figure is CPU time of the UI thread, the median of several repeats, at
// invoices of 10, 1,000 and 10,000 lines, and the median of three rounds of each. The
// back-office is a scripted fake running in a thread of its own, so that its work is not
// counted; the client's side of every request (sending, reading the answer, the records) is.

#include "app/program.h"
#include "backoffice_thread.h"
#include "bench_articles.h"
#include "bench_report.h"
#include "components/tables/product_list.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "pages/home_page.h"
#include "controllers/vat_controller.h"
#include "services/barcode_lookup.h"
#include "support/fake_back_office.h"
#include "support/invoice_entry_fixture.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"
#include "ui_kit/theme.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>

using namespace InvoiceEntryFixture;

namespace {

const QString scannedCode = QStringLiteral("3760123456789");

struct Figures {
    double build = 0;     // the whole invoice, line by line, ms
    double keystroke = 0; // us
    double confirm = 0;
    double addLine = 0;
    double scroll = 0;
    double scan = 0;
    bool scansRecognisedOnce = true;
};

using BenchReport::medianCpu;

// Each figure's median over the rounds; the scans were right only if they were in every round.
Figures medianOfRounds(const std::vector<Figures>& rounds) {
    const auto median = [&rounds](double Figures::*figure) {
        std::vector<double> values;
        for (const Figures& round : rounds)
            values.push_back(round.*figure);
        return BenchReport::median(values);
    };
    Figures result{median(&Figures::build),   median(&Figures::keystroke), median(&Figures::confirm),
                   median(&Figures::addLine), median(&Figures::scroll),    median(&Figures::scan)};
    result.scansRecognisedOnce = std::all_of(rounds.begin(), rounds.end(),
                                             [](const Figures& round) { return round.scansRecognisedOnce; });
    return result;
}

class InvoiceBench {
public:
    InvoiceBench(FakeBackOffice& backOffice, int lineCount) {
        MainWindowFixture::scriptOpening(backOffice);
        backOffice.answer("GET", scanPath(scannedCode), 200,
                          body(articleJson(5, "PAIN", "Pain de mie (scan)", "1.00")));
        backOffice.answer("GET", articlePath(5), 200, body(articleJson(5, "PAIN", "Pain de mie", "1.20")));
        m_main = std::make_unique<MainWindow>(backOffice);
        if (!MainWindowFixture::openWithVatTable(*m_main, backOffice))
            qFatal("The main window did not open");
        chooseClient(*m_main);
        const double start = BenchReport::threadCpuMicroseconds();
        for (int i = 0; i < lineCount; ++i) {
            BarcodeLookup::putInInvoice(registry(), benchArticle(vats(), i));
            QCoreApplication::processEvents();
        }
        m_figures.build = (BenchReport::threadCpuMicroseconds() - start) / 1000;
    }

    Figures measure() {
        // The scans come first: the scanner's listener collects every character typed, and the
        // digits of the other measures would otherwise start the first scanned code.
        measureScan();
        measureKeystroke();
        measureConfirm();
        measureAddLine();
        measureScroll();
        return m_figures;
    }

private:
    ControllerRegistry& registry() { return m_main->registry; }
    TableController& table() { return registry().get<TableController>(); }
    const std::vector<Vat>& vats() { return registry().get<VatController>().vats(); }
    QWindow* window() { return m_main->window.windowHandle(); }
    void repaint() { QCoreApplication::processEvents(); }
    // One key as the cashier presses it: the key, then its events and the repaint.
    void press(int key) {
        QTest::keyClick(window(), Qt::Key(key));
        repaint();
    }
    void focus(FocusHandle& handle) {
        handle.requestFocus();
        if (!QTest::qWaitFor([&] { return handle.hasFocus(); }))
            qFatal("A cell never took the focus");
        repaint();
    }
    ArticleLine& lastArticleLine() { return *table().lines()[table().lines().size() - 2]; }

    void measureKeystroke() {
        focus(lastArticleLine().quantityFocus());
        bool typed = false;
        m_figures.keystroke = medianCpu(200, [&] {
            press(typed ? Qt::Key_Backspace : Qt::Key_2);
            typed = !typed;
        });
    }

    void measureConfirm() {
        ArticleLine& line = *table().lines()[table().lines().size() / 2];
        int round = 0;
        m_figures.confirm = medianCpu(
            40, [&] { press(Qt::Key_Return); },
            [&] {
                focus(line.quantityFocus());
                press(round++ % 2 ? Qt::Key_3 : Qt::Key_4); // the selected text is replaced
            });
    }

    void measureAddLine() {
        m_figures.addLine = medianCpu(
            30, [&] { press(Qt::Key_Return); },
            [&] {
                ArticleLine& last = *table().lines().back();
                table().updateLine(last, benchArticle(vats(), int(table().lines().size())));
                focus(last.unitPriceFocus());
            });
    }

    void measureScroll() {
        QScrollBar* scrollBar = m_main->home().findChild<ProductList*>()->scrollArea()->verticalScrollBar();
        scrollBar->setValue(0);
        repaint();
        m_figures.scroll = medianCpu(30, [&] {
            scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            repaint();
        });
    }

    void measureScan() {
        std::vector<double> times;
        for (int i = 0; i < 7; ++i) {
            focus(table().lines().back()->articleCodeFocus());
            const std::size_t linesBefore = table().lines().size();
            const double start = BenchReport::threadCpuMicroseconds();
            for (const QChar character : scannedCode + QStringLiteral("$")) {
                QTest::keyClick(window(), character.toLatin1());
                QTest::qWait(4); // the scanner's pace; the events and the repaint run meanwhile
            }
            const bool filled = QTest::qWaitFor([&] {
                return table().lines().size() == linesBefore + 1 && lastArticleLine().articleId == 5;
            });
            repaint();
            times.push_back(BenchReport::threadCpuMicroseconds() - start);
            QCoreApplication::processEvents();
            m_figures.scansRecognisedOnce =
                m_figures.scansRecognisedOnce && filled && table().lines().size() == linesBefore + 1;
        }
        m_figures.scan = BenchReport::median(times);
    }

    std::unique_ptr<MainWindow> m_main;
    Figures m_figures;
};

} // namespace

int main(int argc, char** argv) {
    BenchReport::offscreenUnlessChosen();
    Program::setLocale();
    QApplication application(argc, argv);
    Theme::apply(application);
    TestEnv::isolateKeyValueStore();
    BackOfficeThread backOffice;

    // Each line count is measured in three rounds, each on a fresh window, the rounds interleaved
    // (10, 1,000, 10,000, then again): a slow spell of the machine falls on one round of a
    // figure, and the median of the three rounds is judged.
    constexpr int rounds = 3;
    constexpr std::array lineCounts{10, 1000, 10000};
    std::map<int, std::vector<Figures>> measured;
    const auto printRow = [](const char* label, int lines, const Figures& f) {
        std::printf("%-7s %8d %10.1f %12.1f %11.1f %11.1f %11.1f %11.1f %6s\n", label, lines, f.build, f.keystroke,
                    f.confirm, f.addLine, f.scroll, f.scan, f.scansRecognisedOnce ? "once" : "WRONG");
        std::fflush(stdout);
    };
    std::printf("Invoice entry in the main window: CPU time of the UI thread, medians\n");
    std::printf("%-7s %8s %10s %12s %11s %11s %11s %11s %6s\n", "", "lines", "build ms", "keystroke us", "confirm us",
                "add line us", "scroll us", "scan us", "scans");
    for (int round = 1; round <= rounds; ++round) {
        for (int lines : lineCounts) {
            measured[lines].push_back(InvoiceBench(*backOffice, lines).measure());
            printRow(qPrintable(QStringLiteral("round %1").arg(round)), lines, measured[lines].back());
        }
    }
    std::map<int, Figures> figures;
    for (int lines : lineCounts) {
        figures[lines] = medianOfRounds(measured[lines]);
        printRow("median", lines, figures[lines]);
    }

    const Figures& at1k = figures[1000];
    const Figures& at10k = figures[10000];
    std::printf("\nBudgets at 1,000 lines\n");
    bool ok = BenchReport::under("one 14-key scan at 4 ms a key, to the filled line", at1k.scan / 1000, 5, "ms");
    ok = BenchReport::under("a keystroke in a cell", at1k.keystroke / 1000, 2, "ms") && ok;
    ok = BenchReport::under("confirming a quantity (Enter)", at1k.confirm / 1000, 1, "ms") && ok;
    ok = BenchReport::under("adding a line (Enter on the last price)", at1k.addLine / 1000, 2, "ms") && ok;
    ok = BenchReport::under("scrolling the grid by a page", at1k.scroll / 1000, 4, "ms") && ok;
    std::printf("%-58s %10s\n", "each scan recognised exactly once",
                at1k.scansRecognisedOnce && at10k.scansRecognisedOnce ? "yes" : "NO");
    ok = ok && at1k.scansRecognisedOnce && at10k.scansRecognisedOnce;
    std::printf("\nGrowth from 1,000 to 10,000 lines\n");
    ok = BenchReport::atMost("  scan", at10k.scan / at1k.scan, 2) && ok;
    ok = BenchReport::atMost("  keystroke", at10k.keystroke / at1k.keystroke, 2) && ok;
    ok = BenchReport::atMost("  confirming a quantity", at10k.confirm / at1k.confirm, 2) && ok;
    ok = BenchReport::atMost("  adding a line", at10k.addLine / at1k.addLine, 2) && ok;
    ok = BenchReport::atMost("  scrolling a page", at10k.scroll / at1k.scroll, 2) && ok;
    ok = BenchReport::atMost("  building the invoice line by line (linear: 10x)", at10k.build / at1k.build, 12) && ok;
    return ok ? 0 : 2;
}
