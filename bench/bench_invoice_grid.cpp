// The invoice grid on screen (offscreen platform) at 10, 100 and 1,000 lines: a keystroke in a
// cell (key press through the window, the cell's validation and the repaint), confirming a
// quantity with Enter (line, totals, grid and focus), and adding a line (row built, scrolled to,
// repainted). Prints the median of each beside its budget, and the resident size of the process
// with the 1,000-line invoice open.

#include "components/tables/main_table.h"
#include "components/tables/product_list.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/controllers/dialogs_controller.h"
#include "gui/services/table_service.h"
#include "controllers/vat_controller.h"

#include "bench_figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

using BenchFigures::medianMicroseconds;
using BenchFigures::printBudget;

const std::vector<Vat> kVats{{QStringLiteral("20.0"), QStringLiteral("1")},
                             {QStringLiteral("10.0"), QStringLiteral("2")},
                             {QStringLiteral("5.5"), QStringLiteral("3")},
                             {QStringLiteral("2.1"), QStringLiteral("4")}};

// The grid in a window standing for the main window, with `lineCount` article lines and the
// empty line after them, the focus in the last line's quantity cell.
struct OpenInvoice {
    ControllerRegistry registry;
    QWidget window;

    explicit OpenInvoice(int lineCount) {
        registry.get<VatController>().setVats(kVats);
        registry.get<DialogController>().setMainWindow(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new MainTable(registry, &window));
        window.resize(1280, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("The window was never shown");

        Client client;
        client.code = QStringLiteral("C001");
        client.name = QStringLiteral("Quincaillerie Dupont");
        client.rebate = Rebate{1, QStringLiteral("R1"), QStringLiteral("7.5"),
                               std::vector<CascadeRebate>{{QStringLiteral("1"), 1, QStringLiteral("2")}}};
        registry.get<ClientController>().selectClient(client);
        FocusController& focus = registry.get<FocusController>();
        focus.setClientChosen(true);
        TableController& table = registry.get<TableController>();
        for (int i = 0; i < lineCount; ++i) {
            const Article article{QString::number(1000 + i), QStringLiteral("Article %1").arg(i),
                                  QStringLiteral("%1.%2").arg(1 + i % 97).arg(i % 100, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("A%1").arg(i), 1 + i % 12, kVats[i % kVats.size()]};
            table.updateLine(*table.lines().back(), article);
            TableService(registry).addNewLine();
        }
        focusLastQuantity();
    }

    void focusLastQuantity() {
        registry.get<TableController>().lines().back()->quantityFocus.requestFocus();
        QCoreApplication::processEvents();
    }
    void key(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
};

struct Figures {
    double keystroke;
    double confirm;
    double addLine;
    int builtRows;
};

Figures measure(int lineCount) {
    OpenInvoice invoice(lineCount);
    Figures figures{};
    bool typed = false;
    figures.keystroke = medianMicroseconds(400, [&] {
        invoice.key(typed ? Qt::Key_Backspace : Qt::Key_2);
        typed = !typed;
        QCoreApplication::processEvents(); // the repaint belongs to the keystroke
    });
    figures.confirm = medianMicroseconds(
        200, [&] { invoice.key(Qt::Key_Return); }, [&] { invoice.focusLastQuantity(); });
    figures.addLine = medianMicroseconds(60, [&] {
        TableService(invoice.registry).addNewLine();
        invoice.focusLastQuantity();
    });
    figures.builtRows = invoice.window.findChild<ProductList*>()->builtRowCount();
    return figures;
}

long residentKilobytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// "Does not grow with the number of lines": 1,000 lines may cost at most twice 10 lines.
bool printFlat(const char* what, double at10, double at1000) {
    const double ratio = at1000 / at10;
    const bool ok = ratio <= 2.0;
    std::printf("%-52s %10.2fx      budget <= %7.1fx      %s\n", what, ratio, 2.0, ok ? "OK" : "DEPASSE");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    std::map<int, Figures> figures;
    std::printf("Invoice grid on screen (median of each)\n");
    std::printf("%8s %14s %14s %14s %12s\n", "lines", "keystroke us", "confirm us", "add line us", "rows built");
    for (int lines : {10, 100, 1000}) {
        figures[lines] = measure(lines);
        const Figures& f = figures[lines];
        std::printf("%8d %14.1f %14.1f %14.1f %12d\n", lines, f.keystroke, f.confirm, f.addLine, f.builtRows);
    }
    long resident = 0;
    {
        OpenInvoice invoice(1000);
        resident = residentKilobytes();
    }

    std::printf("\nInvoice grid, 1,000 lines\n");
    bool ok = printBudget("a keystroke in a cell (with its repaint)", figures[1000].keystroke, 2000);
    ok = printFlat("  keystroke, 1,000 lines against 10", figures[10].keystroke, figures[1000].keystroke) && ok;
    ok = printBudget("confirming a quantity (Enter: line, totals, grid)", figures[1000].confirm, 1000) && ok;
    ok = printBudget("adding a line (built, scrolled to, focused)", figures[1000].addLine, 5000) && ok;
    std::printf("%-52s %10ld kB\n", "resident size with the 1,000-line invoice open", resident);
    return ok ? 0 : 2;
}
