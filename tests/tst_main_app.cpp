#include "app/main_app.h"
#include "controllers/app_controller.h"
#include "controllers/login_controller.h"
#include "controllers/token_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/key_value_store.h"
#include "pages/cash_register_opening_page.h"
#include "pages/home_page.h"
#include "pages/login_page.h"
#include "services/snackbar_service.h"
#include "support/test_env.h"

#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using RootScreen = MainApp::RootScreen;
Q_DECLARE_METATYPE(MainApp::RootScreen)

namespace {

struct App {
    ControllerRegistry registry;
    MainApp window{registry};

    App() {
        window.resize(1000, 800);
        window.show();
    }
    AppController& appController() { return registry.get<AppController>(); }
};

// Moves a fresh window to the given root screen the way the program does.
void reach(App& app, RootScreen screen) {
    if (screen != RootScreen::Login)
        TokenController::instance().setToken(QStringLiteral("jeton"));
    if (screen == RootScreen::Home)
        app.appController().setCashRegisterOpen();
    QCOMPARE(app.window.rootScreen(), screen);
}

using Notification = std::function<void(App&)>;

} // namespace

class MainAppTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestEnv::isolateKeyValueStore(); }

    void init() {
        KeyValueStore::instance().clear();
        TokenController::resetInstance();
    }

    void aTokenFromAnEarlierRunNeverSkipsTheLoginScreen() {
        KeyValueStore::instance().setValue(QStringLiteral("token"), QStringLiteral("jeton-d-hier"));
        App app;
        QCOMPARE(app.window.rootScreen(), RootScreen::Login);
        QVERIFY(qobject_cast<LoginPage*>(app.window.rootWidget()));
    }

    void theRootScreenFollowsTheTokenThenTheCashRegister() {
        App app;
        QSignalSpy changes(&app.window, &MainApp::rootScreenChanged);
        QPointer<QWidget> login = app.window.rootWidget();

        TokenController::instance().setToken(QStringLiteral("jeton"));
        QCOMPARE(app.window.rootScreen(), RootScreen::CashRegisterOpening);
        auto* opening = qobject_cast<CashRegisterOpeningPage*>(app.window.rootWidget());
        QVERIFY(opening);
        QVERIFY(opening->isVisible());
        QCOMPARE(opening->openButton()->text(), QStringLiteral("Ouvrir la caisse"));
        QTRY_VERIFY(!login);

        QVERIFY(!app.appController().homeContext());
        app.appController().setCashRegisterOpen();
        QCOMPARE(app.window.rootScreen(), RootScreen::Home);
        auto* home = qobject_cast<HomePage*>(app.window.rootWidget());
        QVERIFY(home);
        QCOMPARE(app.appController().homeContext(), home);
        QCOMPARE(changes.count(), 2);
    }

    void anOpenCashRegisterWithoutATokenStillShowsLogin() {
        App app;
        app.appController().setCashRegisterOpen();
        QCOMPARE(app.window.rootScreen(), RootScreen::Login);
        TokenController::instance().setToken(QStringLiteral("jeton"));
        QCOMPARE(app.window.rootScreen(), RootScreen::Home);
    }

    void notificationsThatKeepTheChoiceDoNotRebuild_data() {
        QTest::addColumn<RootScreen>("screen");
        QTest::addColumn<Notification>("notify");
        const Notification loadingOn = [](App& app) { app.appController().setLoading(true); };
        const Notification loadingOnAndOff = [](App& app) {
            app.appController().setLoading(true);
            app.appController().setLoading(false);
        };
        const Notification newToken = [](App&) { TokenController::instance().setToken(QStringLiteral("autre")); };
        const Notification newInvoice = [](App& app) { app.appController().resetInvoice(); };
        QTest::newRow("login, loading") << RootScreen::Login << loadingOn;
        QTest::newRow("login, login request loading")
            << RootScreen::Login << Notification([](App& app) { app.registry.get<LoginController>().setLoading(true); });
        QTest::newRow("opening, loading on and off") << RootScreen::CashRegisterOpening << loadingOnAndOff;
        QTest::newRow("opening, second login") << RootScreen::CashRegisterOpening << newToken;
        QTest::newRow("home, loading") << RootScreen::Home << loadingOn;
        QTest::newRow("home, second login") << RootScreen::Home << newToken;
        QTest::newRow("home, opened again") << RootScreen::Home
                                            << Notification([](App& app) { app.appController().setCashRegisterOpen(); });
        QTest::newRow("home, new invoice") << RootScreen::Home << newInvoice;
    }
    void notificationsThatKeepTheChoiceDoNotRebuild() {
        QFETCH(RootScreen, screen);
        QFETCH(Notification, notify);
        App app;
        reach(app, screen);
        QPointer<QWidget> root = app.window.rootWidget();
        QSignalSpy changes(&app.window, &MainApp::rootScreenChanged);

        notify(app);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(root);
        QCOMPARE(app.window.rootWidget(), root.data());
        QCOMPARE(app.window.rootScreen(), screen);
        QCOMPARE(changes.count(), 0);
    }

    void theMessageBarStaysOverANewRootScreen() {
        App app;
        QTest::ignoreMessage(QtWarningMsg, "Exception: Reconnectez-vous");
        SnackBarService::showError(app.window.rootWidget(), AppError(QStringLiteral("Reconnectez-vous")));
        TokenController::instance().setToken(QStringLiteral("jeton"));
        QCOMPARE(app.window.rootScreen(), RootScreen::CashRegisterOpening);
        SnackBar* bar = app.window.snackBar();
        QVERIFY(bar->isVisible());
        // Widgets are stacked in the order of their parent's children: the bar must come last.
        const auto children = app.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(children.last(), bar);
        // The new screen reaches the same bar.
        QCOMPARE(SnackBarService::barFor(app.window.rootWidget()), bar);
    }
};

QTEST_MAIN(MainAppTest)
#include "tst_main_app.moc"
