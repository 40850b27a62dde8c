// The client-side cost of one barcode scan (offscreen platform): the 14 key events of a
// 13-digit code and its "$", typed at 4 ms per key on the listener's clock into the focused
// quantity cell of an open invoice, then the scanned article put in the invoice (line filled,
// totals recomputed, empty line added, grid repainted). The two server answers are left out:
// the article is the one they would bring. Prints the median beside the budget, at 10 and
// 1,000 lines.

#include "components/tables/main_table.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/controllers/dialogs_controller.h"
#include "listeners/barcode_keyboard_listener.h"
#include "gui/services/barcode_scan_service.h"
#include "gui/services/table_service.h"
#include "controllers/vat_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono_literals;

const Vat kVat{QStringLiteral("20.0"), QStringLiteral("1")};
const QString kCode = QStringLiteral("3760123456789");
const Article kArticle{QStringLiteral("5"), QStringLiteral("Pain de mie"), QStringLiteral("1.20"),
                       QStringLiteral("PAIN"), 1, kVat};

// The grid in a window standing for the main window, `lineCount` scanned lines and the empty
// line after them, a listener on a clock moved by hand.
struct ScanningInvoice {
    ControllerRegistry registry;
    QWidget window;
    std::chrono::milliseconds now{1'000'000};
    int codesHandled = 0;
    BarcodeKeyboardListener listener{[this](const QString& code) {
        if (code == kCode) {
            ++codesHandled;
            BarcodeScanService(registry).putArticleInInvoice(kArticle);
        }
    }};

    explicit ScanningInvoice(int lineCount) {
        registry.get<VatController>().setVats({kVat});
        registry.get<DialogController>().setMainWindow(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new MainTable(registry, &window));
        window.resize(1280, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("The window was never shown");
        listener.setClock([this] { return now; });
        Client client;
        client.code = QStringLiteral("C001");
        client.name = QStringLiteral("Boulangerie Martin");
        registry.get<ClientController>().selectClient(client);
        registry.get<FocusController>().setClientChosen(true);
        TableService(registry).addNewLine();
        for (int i = 0; i < lineCount; ++i)
            BarcodeScanService(registry).putArticleInInvoice(kArticle);
    }

    void focusFirstQuantity() {
        registry.get<TableController>().lines().front()->quantityFocus.requestFocus();
        QCoreApplication::processEvents();
    }
    void scan() {
        for (const QChar character : kCode + QStringLiteral("$")) {
            now += 4ms;
            QTest::keyClick(window.windowHandle(), character.toLatin1());
        }
        QCoreApplication::processEvents(); // the repaint belongs to the scan
    }
};

double medianMicroseconds(int lineCount, int iterations, bool& recognisedOnce) {
    ScanningInvoice invoice(lineCount);
    invoice.focusFirstQuantity();
    std::vector<double> times;
    for (int i = 0; i < iterations; ++i) {
        const int before = invoice.codesHandled;
        QElapsedTimer timer;
        timer.start();
        invoice.scan();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
        recognisedOnce = recognisedOnce && invoice.codesHandled == before + 1;
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    bool ok = true;
    std::printf("Barcode scan, client side (14 keys to filled line, server answers excluded; median)\n");
    for (int lines : {10, 1000}) {
        bool recognisedOnce = true;
        const double scan = medianMicroseconds(lines, 100, recognisedOnce);
        const bool fast = scan < 5000;
        char what[64];
        std::snprintf(what, sizeof what, "one scan, %d-line invoice", lines);
        std::printf("%-52s %10.1f us   budget < %8.1f us   %s\n", what, scan, 5000.0, fast ? "OK" : "DEPASSE");
        std::printf("%-52s %13s   budget   %11s   %s\n", "  each code recognised exactly once",
                    recognisedOnce ? "yes" : "no", "yes", recognisedOnce ? "OK" : "DEPASSE");
        ok = ok && fast && recognisedOnce;
    }
    return ok ? 0 : 2;
}
