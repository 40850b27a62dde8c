/*
 * Builds the real main window on a controller registry and checks which root screen it shows as
 * the token and the cash register change. Two facts drive the choice: without a token the login
 * page shows, with a token alone the opening page, with both the home page. The tests change those
 * facts through the controllers, then read the result from the window, its root widget and its
 * rootScreenChanged signal. A fake back office supplies the refused sessions. The last tests call
 * Program directly for the window size, the settings path and the command line answers.
 */
#include "app/main_app.h"
#include "app/program.h"
#include "components/dialogs/session_login_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/login_controller.h"
#include "controllers/token_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/key_value_store.h"
#include "pages/cash_register_opening_page.h"
#include "pages/home_page.h"
#include "pages/login_page.h"
#include "gui/screen_services/snack_bar_service.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "services/client_lookup.h"
#include "support/fake_back_office.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QScreen>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using RootScreen = MainApp::RootScreen;
// The data tables carry this enum in a QVariant from addColumn to QFETCH. The macro has to stand
// at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(MainApp::RootScreen)

namespace {

// Member order matters: the window is constructed from the registry, so the registry comes first.
// Destruction runs backwards, so busy is released first, while the controller it was made from
// still exists, then the window, then the registry.
struct App {
    ControllerRegistry registry;
    MainApp window;

    explicit App(Env env = {}) : registry(std::move(env)), window(registry) {
        window.resize(1000, 800);
        // Shown at once, because a page inside a hidden window never reports isVisible() and a key
        // press needs an active window.
        window.show();
    }
    AppController& appController() { return registry.get<AppController>(); }
    TokenController& tokens() { return registry.get<TokenController>(); }

    // Held as a flow holds it while it waits for the server.
    std::optional<AppController::Busy> busy;
};

// Moves a fresh window to the given root screen the way the program does.
void reach(App& app, RootScreen screen) {
    // Login needs neither step, CashRegisterOpening needs the token alone, and Home needs both, so
    // a window on its way to Home passes through the opening screen.
    if (screen != RootScreen::Login)
        app.tokens().setToken(QStringLiteral("jeton"));
    if (screen == RootScreen::Home)
        app.appController().setCashRegisterOpen();
    QCOMPARE(app.window.rootScreen(), screen);
}

using Notification = std::function<void(App&)>;
using Call = std::function<void(ControllerRegistry& registry, DialogController& dialogs)>;

} // namespace

class MainAppTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TestEnv::isolateKeyValueStore(); }

    // Runs before each test function and each data row, so that what one case leaves in the
    // key-value store does not decide the next.
    void init() { TestEnv::isolateKeyValueStore(); }

    void aTokenFromAnEarlierRunNeverSkipsTheLoginScreen() {
        // Written before App exists, so that the registry and the window start up with the old
        // token already in the store.
        KeyValueStore(KeyValueStore::defaultPath()).setValue(TokenController::storeKey, QStringLiteral("jeton-d-hier"));
        App app;
        QCOMPARE(app.window.rootScreen(), RootScreen::Login);
        QVERIFY(qobject_cast<LoginPage*>(app.window.rootWidget()));
    }

    void theRootScreenFollowsTheTokenThenTheCashRegister() {
        App app;
        // Created once the window stands on its first screen, so the count covers later switches
        // only.
        QSignalSpy changes(&app.window, &MainApp::rootScreenChanged);
        QPointer<QWidget> login = app.window.rootWidget();

        app.tokens().setToken(QStringLiteral("jeton"));
        QCOMPARE(app.window.rootScreen(), RootScreen::CashRegisterOpening);
        auto* opening = qobject_cast<CashRegisterOpeningPage*>(app.window.rootWidget());
        QVERIFY(opening);
        QVERIFY(opening->isVisible());
        QCOMPARE(opening->openButton()->text(), QStringLiteral("Ouvrir la caisse"));
        // The old page may outlive the switch until the event loop runs; the macro keeps the loop
        // turning until the QPointer becomes null.
        QTRY_VERIFY(!login);

        // Dialogs have no main window while the register is closed; they receive the home page as
        // soon as it is built.
        QVERIFY(!app.window.dialogs().mainWindow());
        app.appController().setCashRegisterOpen();
        QCOMPARE(app.window.rootScreen(), RootScreen::Home);
        auto* home = qobject_cast<HomePage*>(app.window.rootWidget());
        QVERIFY(home);
        QCOMPARE(app.window.dialogs().mainWindow(), home);
        // One change for the token (Login to CashRegisterOpening) and one for the register
        // (CashRegisterOpening to Home); a third would mean a needless switch.
        QCOMPARE(changes.count(), 2);
    }

    // The open register is remembered while the token is missing: the token then leads straight
    // from Login to Home, without the opening screen.
    void anOpenCashRegisterWithoutATokenStillShowsLogin() {
        App app;
        app.appController().setCashRegisterOpen();
        QCOMPARE(app.window.rootScreen(), RootScreen::Login);
        app.tokens().setToken(QStringLiteral("jeton"));
        QCOMPARE(app.window.rootScreen(), RootScreen::Home);
    }

    void notificationsThatKeepTheChoiceDoNotRebuild_data() {
        QTest::addColumn<RootScreen>("screen");
        QTest::addColumn<Notification>("notify");
        // The Busy object stays in App until the test ends, so loading is still on when the checks
        // run; the next lambda releases it at once to cover both changes.
        const Notification loadingOn = [](App& app) { app.busy.emplace(app.appController()); };
        const Notification loadingOnAndOff = [](App& app) {
            app.busy.emplace(app.appController());
            app.busy.reset();
        };
        // Differs from the "jeton" that reach() sets, so the token really changes while the choice
        // of screen does not.
        const Notification newToken = [](App& app) { app.tokens().setToken(QStringLiteral("autre")); };
        const Notification newInvoice = [](App& app) { app.appController().resetInvoice(); };
        QTest::newRow("login, loading") << RootScreen::Login << loadingOn;
        // The callback ignores its error: the row is about the page surviving the start of a
        // request, and the test does not wait for an answer.
        QTest::newRow("login, login request loading")
            << RootScreen::Login
            << Notification([](App& app) { app.registry.get<LoginController>().login([](const AppError&) {}); });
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
        // Taken after reach(), whose own switches would otherwise count: two of them for Home.
        QPointer<QWidget> root = app.window.rootWidget();
        QSignalSpy changes(&app.window, &MainApp::rootScreenChanged);

        notify(app);
        // A page replaced through deleteLater() stays alive until this event is delivered. Without
        // this line the QPointer would still be set and the next check would pass on a page about
        // to go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(root);
        QCOMPARE(app.window.rootWidget(), root.data());
        QCOMPARE(app.window.rootScreen(), screen);
        QCOMPARE(changes.count(), 0);
    }

    void theMessageBarStaysOverANewRootScreen() {
        App app;
        // Has to be announced before showError() logs the warning; the test fails if the message
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "Exception: Reconnectez-vous");
        SnackBarService::showError(app.window.rootWidget(), AppError(QStringLiteral("Reconnectez-vous")));
        app.tokens().setToken(QStringLiteral("jeton"));
        QCOMPARE(app.window.rootScreen(), RootScreen::CashRegisterOpening);
        // The page through which the error was shown has been replaced by now, so the bar can only
        // be visible if it does not depend on that page.
        SnackBar* bar = app.window.snackBar();
        QVERIFY(bar->isVisible());
        // Widgets are stacked in the order of their parent's children: the bar must come last.
        const auto children = app.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(children.last(), bar);
        // The new screen reaches the same bar.
        QCOMPARE(SnackBarService::barFor(app.window.rootWidget()), bar);
    }

    // Whichever request meets the refused session, the token is cleared where it is kept and
    // the login form opens over the screen; giving it up brings back the login screen.
    void aRefusedSessionOnAnyCallAsksToLogInAgain_data() {
        // Must be the path that the row's call requests: it is the one given the 401 answer, and
        // the one whose last request is inspected at the end.
        QTest::addColumn<QString>("path");
        QTest::addColumn<Call>("call");
        QTest::newRow("cash register status") << QStringLiteral("/api/cash-register/1")
                                              << Call([](ControllerRegistry&, DialogController& dialogs) { dialogs.showCashRegisterStatusDialog(); });
        QTest::newRow("client search") << QStringLiteral("/api/clients") << Call([](ControllerRegistry& registry, DialogController& dialogs) {
            // A one millisecond delay keeps the lookup's own wait out of the test.
            registry.get<ClientLookup>().setDelay(std::chrono::milliseconds(1));
            dialogs.showClientDialog(QStringLiteral("C1"), ClientField::Code);
        });
        QTest::newRow("day's costs") << QStringLiteral("/api/cash-register-lines/current")
                                     << Call([](ControllerRegistry&, DialogController& dialogs) { dialogs.showCostsDialog(); });
    }
    void aRefusedSessionOnAnyCallAsksToLogInAgain() {
        QFETCH(QString, path);
        QFETCH(Call, call);
        FakeBackOffice backOffice;
        // VATs get a valid empty list, so the refusal comes from the tested path.
        backOffice.answer("GET", QStringLiteral("/api/vats"), 200, "[]");
        backOffice.answer("GET", path, 401, R"({"message": "Token : Expired token"})");
        App app(backOffice.env());
        LoginController& login = app.registry.get<LoginController>();
        // reach() sets the token without going through a login, so the buffers are filled by hand
        // with what a user would have typed.
        login.usernameBuffer.setText(QStringLiteral("marie"));
        login.passwordBuffer.setText(QStringLiteral("s3cret"));
        reach(app, RootScreen::Home);

        call(app.registry, app.window.dialogs());
        QTRY_VERIFY_WITH_TIMEOUT(app.window.sessionLogin(), 15000);
        // The token is already gone, yet the root stays Home: the screen underneath is kept while
        // the session login is open, and only rejecting it leads to Login.
        QCOMPARE(app.window.rootScreen(), RootScreen::Home);
        QVERIFY(!app.tokens().token());
        // The user name stays; the password of the ended session does not.
        const LoginPage* overlay = app.window.sessionLogin()->loginPage();
        QCOMPARE(overlay->usernameInput()->text(), QStringLiteral("marie"));
        QCOMPARE(overlay->passwordInput()->text(), QString());

        app.window.sessionLogin()->reject();
        QTRY_COMPARE(app.window.rootScreen(), RootScreen::Login);
        auto* page = qobject_cast<LoginPage*>(app.window.rootWidget());
        QVERIFY(page);
        QCOMPARE(page->usernameInput()->text(), QStringLiteral("marie"));
        QCOMPARE(page->passwordInput()->text(), QString());
        // The refused request carried the token set by reach(), even though the controller no
        // longer holds it.
        QCOMPARE(backOffice.requestsTo("GET", path).last().header("Authorization"), QByteArray("Bearer jeton"));
        // A second store opened on the same path reads what was saved, not what the controller
        // remembers.
        QVERIFY(!KeyValueStore(KeyValueStore::defaultPath()).value(TokenController::storeKey));
    }

    // Enter on a focused button presses it, as Space does, on any screen.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        App app;
        QVERIFY(QTest::qWaitForWindowActive(&app.window));
        auto* button = new QPushButton(QStringLiteral("Voir le détail"), app.window.rootWidget());
        button->show();
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QSignalSpy clicked(button, &QPushButton::clicked);
        // Sent to the window handle rather than to the button, so the key takes the same route
        // through the window to the focused widget as a real one.
        QTest::keyClick(app.window.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(clicked.count(), 1);
    }

    // Without a window manager nothing maximises the window: it is given the screen's free area
    // itself (never below its minimum size).
    void theWindowTakesTheScreensFreeArea() {
        // App is not used here because it resizes and shows the window itself, which is the work
        // of showWindow().
        ControllerRegistry registry;
        MainApp window(registry);
        Program::showWindow(window);
        // expandedTo() keeps the larger value of each dimension: a free area of 800 x 900 with a
        // minimum of 1024 x 700 gives 1024 x 900.
        const QSize expected = QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(window.minimumSize());
        QCOMPARE(window.normalGeometry().size(), expected);
    }

    // A build folder runs with its own .env; an installed program, which has none beside it,
    // with the cash desk's settings under /etc.
    void theSettingsBesideTheProgramWinOverTheInstalledOnes() {
        QTemporaryDir folder;
        QCOMPARE(Program::envPath(folder.path()), QStringLiteral("/etc/korvell/korvell.env"));
        QFile beside(folder.filePath(QStringLiteral(".env")));
        // Opening for writing creates the file and nothing is put in it: its presence alone makes
        // envPath() choose it.
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.close();
        QCOMPARE(Program::envPath(folder.path()), folder.filePath(QStringLiteral(".env")));
    }

    void theCommandLineAsksForHelpOrTheVersion_data() {
        QTest::addColumn<QStringList>("arguments");
        // An empty string stands for no answer at all, meaning the program should start normally;
        // otherwise the answer has to begin with this text.
        QTest::addColumn<QString>("startOfAnswer");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("a toolkit option") << QStringList{"-platform", "offscreen"} << QString();
        QTest::newRow("--help") << QStringList{"--help"} << "Usage : korvell";
        // The search must go past the first arguments, and an option's value such as "xcb" must
        // not stop it.
        QTest::newRow("-h after a toolkit option") << QStringList{"-platform", "xcb", "-h"} << "Usage : korvell";
        QTest::newRow("--version") << QStringList{"--version"} << "korvell " KORVELL_VERSION "\n";
        QTest::newRow("-v") << QStringList{"-v"} << "korvell " KORVELL_VERSION "\n";
        // Options are compared whole: a prefix match would take this one for --help.
        QTest::newRow("a longer option is not --help") << QStringList{"--helpful"} << QString();
    }

    void theCommandLineAsksForHelpOrTheVersion() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, startOfAnswer);
        const std::optional<QString> answer = Program::commandLineAnswer(arguments);
        QCOMPARE(answer.has_value(), !startOfAnswer.isEmpty());
        if (answer)
            QVERIFY2(answer->startsWith(startOfAnswer), qPrintable(*answer));
    }

    // Whoever reads --help on a cash desk learns which file to edit and who may read it.
    void theHelpSaysWhereTheSettingsAreRead() {
        const QString help = Program::commandLineAnswer({QStringLiteral("--help")}).value();
        // The texts hold accented letters, hence fromUtf8() before the search; a failure prints
        // the missing one.
        for (const char* expected : {".env à côté du programme", "/etc/korvell/korvell.env", "APP_FACTURATION_URL",
                                     "INSTALL_SERVER_URL", "SMTP_PASSWORD", "groupe korvell"})
            QVERIFY2(help.contains(QString::fromUtf8(expected)), expected);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
KORVELL_TEST_MAIN(MainAppTest)
#include "tst_main_app.moc"
