// The program's window, started the way main() starts it, measured at its first paint:
//   program_window ENV_FILE login        the login screen, as every run begins
//   program_window ENV_FILE invoice N    the main window with an invoice of N scanned lines
// The invoice is built before the window is painted for the measure, line by line through the
// scan's own operation, with the events of each line processed. The back-office named in the
// .env need not answer: the register is marked open and the VAT table set directly.

#include "app/main_app.h"
#include "app/program.h"
#include "controllers/app_controller.h"
#include "controllers/token_controller.h"
#include "controllers/vat_controller.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "core/controller_registry.h"
#include "bench_articles.h"
#include "first_paint.h"
#include "models/client.h"
#include "services/barcode_lookup.h"
#include "services/client_lookup.h"

#include <QStandardPaths>
#include <QWindow>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: program_window ENV_FILE login | invoice LINES\n");
        return 1;
    }
    // The session token goes to a test location, never to the cashier's configuration.
    QStandardPaths::setTestModeEnabled(true);
    Program::setLocale();
    QApplication application(argc, argv);
    std::optional<Env> env = Program::prepare(application, QString::fromLocal8Bit(argv[1]));
    if (!env)
        return 1;
    ControllerRegistry registry(std::move(*env));
    MainApp window(registry);
    FirstPaint firstPaint;
    // The first paint of any of its widgets: the window's own background may be wholly covered.
    if (qstrcmp(argv[2], "login") == 0) {
        application.installEventFilter(&firstPaint);
        Program::showWindow(window);
        return application.exec();
    }

    Program::showWindow(window);
    // Waited for without Qt Test, which the program does not load.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    registry.get<TokenController>().setToken(QStringLiteral("bench"));
    registry.get<AppController>().setCashRegisterOpen();
    // The login screen goes once the event loop turns (deleteLater), as it does in the program;
    // the loop here is not running yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    VatController& vats = registry.get<VatController>();
    vats.setVats({{QStringLiteral("0.00"), QStringLiteral("1")}, {QStringLiteral("5.50"), QStringLiteral("2")},
                  {QStringLiteral("10.00"), QStringLiteral("3")}, {QStringLiteral("20.00"), QStringLiteral("4")}});
    Client client;
    client.id = 7;
    client.code = QStringLiteral("C7");
    client.name = QStringLiteral("Boulangerie Martin");
    registry.get<ClientLookup>().choose(client);
    const int lineCount = argc > 3 ? atoi(argv[3]) : 1000;
    for (int i = 0; i < lineCount; ++i) {
        BarcodeLookup::putInInvoice(registry, benchArticle(vats.vats(), i));
        QCoreApplication::processEvents();
    }
    application.installEventFilter(&firstPaint);
    window.update();
    return application.exec();
}
