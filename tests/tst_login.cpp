/*
 * Drives the login screen through a real window, with key presses and clicks, against a scripted
 * back office, and checks what is sent, where focus goes and what is shown. Before each test or
 * data row a new registry and window are built on the fake server's environment, and the test
 * starts once the username field has focus. Each test scripts its answer first, then acts, then
 * waits with the QTRY macros, because requests and layout finish in the event loop. Results are
 * read from the widgets, the controllers, the recorded requests and the stored token.
 */
#include "app/main_app.h"
#include "controllers/login_controller.h"
#include "controllers/token_controller.h"
#include "core/controller_registry.h"
#include "core/env.h"
#include "core/json.h"
#include "core/key_value_store.h"
#include "pages/login_page.h"
#include "support/back_office_answers.h"
#include "support/back_office_test.h"
#include "support/fake_back_office.h"
#include "support/key_helpers.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {


// The program's window on its login screen, shown and active, with a fresh registry.
struct LoginScreen {
    // Declared before the window, which is built from a reference to it: members are constructed
    // in this order and destroyed in reverse, so the registry outlives the window.
    ControllerRegistry registry;
    MainApp window;

    explicit LoginScreen(Env env) : registry(std::move(env)), window(registry) {
        window.resize(1000, 800);
        window.show();
    }
    // The cast gives null for any other kind of root widget and is dereferenced unchecked, so this
    // and the three accessors below may be called only while the login page is the root.
    LoginPage& page() const { return *qobject_cast<LoginPage*>(window.rootWidget()); }
    QLineEdit& username() const { return *page().usernameInput(); }
    QLineEdit& password() const { return *page().passwordInput(); }
    QPushButton& button() const { return *page().loginButton(); }
    LoginController& controller() { return registry.get<LoginController>(); }
};

// The request body in compact form, members in the order sent.
QString compactBody(const RecordedRequest& request) {
    // Parsing and dumping again drops whatever whitespace the client sent, so tests can compare
    // the body with a one-line literal.
    return QString::fromStdString(Json::parse(request.body.toStdString()).dump());
}

} // namespace

// Qt Test runs init and cleanup around each data row as well as each plain test, so no row sees
// the focus, texts or token of the one before.
class LoginTest : public BackOfficeTest {
    Q_OBJECT
private Q_SLOTS:
    // The login screen under the program's own style, which masks passwords.
    void initTestCase() {
        BackOfficeTest::initTestCase();
        Theme::apply(*qApp);
    }

    void init() {
        // The base class must run first: the screen below takes its environment from m_backOffice.
        BackOfficeTest::init();
        // A successful login writes its token to the store at the default path, so the store is
        // isolated before a registry that could use it exists.
        TestEnv::isolateKeyValueStore();
        m_screen = std::make_unique<LoginScreen>(m_backOffice->env());
        // A widget has focus only in an active window, so the focus check that follows depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&m_screen->window));
        QTRY_VERIFY(m_screen->username().hasFocus());
    }

    void cleanup() {
        BackOfficeTest::cleanup();
        m_screen.reset();
    }

    // Enter in a field only moves focus on, from username to password to button; the request
    // leaves when the button itself is pressed.
    void enterWalksThroughTheFormAndLogsIn() {
        m_backOffice->answer("POST", loginPath, 200, R"({"token": "jeton-42"})");
        LoginScreen& screen = *m_screen;

        KeyHelpers::typeText(screen.username(), QStringLiteral("marie "));
        KeyHelpers::press(screen.username(), Qt::Key_Return);
        QVERIFY(screen.password().hasFocus());
        KeyHelpers::typeText(screen.password(), QStringLiteral("s3cret"));
        KeyHelpers::press(screen.password(), Qt::Key_Enter);
        QVERIFY(screen.button().hasFocus());
        QVERIFY(m_backOffice->requests().isEmpty());
        KeyHelpers::press(screen.button(), Qt::Key_Return);

        QTRY_COMPARE(screen.window.rootScreen(), MainApp::RootScreen::CashRegisterOpening);
        QCOMPARE(m_backOffice->requestsTo("POST", loginPath).size(), 1);
        // Sent as typed, trailing blank included.
        QCOMPARE(compactBody(m_backOffice->lastRequest()), QStringLiteral(R"({"username":"marie ","password":"s3cret"})"));
        QCOMPARE(screen.registry.get<TokenController>().token(), std::optional<QString>(QStringLiteral("jeton-42")));
        // A second store opened on the same path shows that the token was written out, not just
        // kept in the controller's memory.
        QCOMPARE(KeyValueStore(KeyValueStore::defaultPath()).value(TokenController::storeKey),
                 std::optional<QString>(QStringLiteral("jeton-42")));
        QVERIFY(!screen.controller().loading());
        // The texts stay in the controller after a login.
        QCOMPARE(screen.controller().usernameBuffer.text(), QStringLiteral("marie "));
    }

    void theFocusedButtonIsPressedOnceByItsKeys_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("keypad Enter") << Qt::Key_Enter;
        QTest::newRow("Space") << Qt::Key_Space;
    }
    void theFocusedButtonIsPressedOnceByItsKeys() {
        QFETCH(Qt::Key, key);
        // An answer without a token leaves the login page in place, so its widgets can still be
        // examined afterwards.
        m_backOffice->answer("POST", loginPath, 200, "{}");
        LoginScreen& screen = *m_screen;
        KeyHelpers::press(screen.username(), Qt::Key_Return);
        // An empty password still moves the focus on.
        KeyHelpers::press(screen.password(), Qt::Key_Return);
        QVERIFY(screen.button().hasFocus());

        KeyHelpers::press(screen.button(), key);
        // Loading is also false before the press, so the request has to be seen first; otherwise
        // the next wait could pass before anything had started.
        QTRY_COMPARE(m_backOffice->requests().size(), 1);
        QTRY_VERIFY(!screen.controller().loading());
        QCOMPARE(compactBody(m_backOffice->lastRequest()), QStringLiteral(R"({"username":"","password":""})"));
        // An answer without a token changes nothing and shows nothing.
        QCOMPARE(screen.window.rootScreen(), MainApp::RootScreen::Login);
        QVERIFY(!screen.registry.get<TokenController>().token());
        QVERIFY(!screen.window.snackBar()->current());
        // Counted again once loading has ended, to catch a second request sent by the same key
        // press.
        QCOMPARE(m_backOffice->requests().size(), 1);
    }

    void theProgressBarShowsWhileTheRequestRuns() {
        // Holding the answer keeps the request running for as long as the bar is being examined;
        // the 401 goes out at releaseHeld.
        m_backOffice->holdAnswers();
        m_backOffice->answer("POST", loginPath, 401, R"({"detail": "Identifiants invalides"})");
        LoginScreen& screen = *m_screen;
        QVERIFY(!screen.page().progressBar()->isVisible());

        screen.button().click();
        QTRY_COMPARE(m_backOffice->heldCount(), 1);
        QVERIFY(screen.page().progressBar()->isVisible());
        QCOMPARE(screen.page().progressBar()->height(), 10);
        QCOMPARE(screen.page().progressBar()->width(), screen.window.width());
        QCOMPARE(screen.page().progressBar()->y(), 0);

        // Must be registered before the answer is released. Qt Test also fails the test if the
        // announced warning doesn't arrive.
        QTest::ignoreMessage(QtWarningMsg, "Exception: Identifiants invalides");
        m_backOffice->releaseHeld();
        QTRY_VERIFY(!screen.page().progressBar()->isVisible());
    }

    void aFailedLoginShowsTheErrorAndKeepsTheInputs_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expectedMessage");
        QTest::newRow("wrong credentials") << 401 << QByteArray(R"({"detail": "Identifiants invalides"})")
                                           << "Exception: Identifiants invalides";
        QTest::newRow("server error") << 500 << QByteArray(R"({"detail": "Erreur interne"})")
                                      << "Exception: Erreur interne";
    }
    // Both statuses take the same route: the answer's detail, prefixed with "Exception: ", is
    // logged as a warning and shown in the snack bar. For the 401 row, "Identifiants invalides"
    // becomes "Exception: Identifiants invalides".
    void aFailedLoginShowsTheErrorAndKeepsTheInputs() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expectedMessage);
        m_backOffice->answer("POST", loginPath, status, body);
        LoginScreen& screen = *m_screen;
        KeyHelpers::typeText(screen.username(), QStringLiteral("marie"));
        KeyHelpers::press(screen.username(), Qt::Key_Return);
        KeyHelpers::typeText(screen.password(), QStringLiteral("faux"));
        KeyHelpers::press(screen.password(), Qt::Key_Return);

        QTest::ignoreMessage(QtWarningMsg, expectedMessage.toUtf8().constData());
        KeyHelpers::press(screen.button(), Qt::Key_Return);

        SnackBar& bar = *screen.window.snackBar();
        // Also guards the dereferences below, since a failed QTRY_VERIFY returns from the test.
        QTRY_VERIFY(bar.current());
        QCOMPARE(bar.current()->text, expectedMessage);
        QCOMPARE(bar.current()->kind, SnackBar::Kind::Error);
        QCOMPARE(bar.currentDuration(), 15s);
        QVERIFY(bar.isVisible());
        QCOMPARE(screen.window.rootScreen(), MainApp::RootScreen::Login);
        QCOMPARE(screen.username().text(), QStringLiteral("marie"));
        QCOMPARE(screen.password().text(), QStringLiteral("faux"));
        QVERIFY(!screen.controller().loading());
        QVERIFY(!screen.registry.get<TokenController>().token());
    }

    void unreachableServerIsReportedNotFatal_data() {
        QTest::addColumn<QString>("envText");
        QTest::newRow("nothing listening") << "APP_FACTURATION_URL=http://127.0.0.1:1";
    }
    void unreachableServerIsReportedNotFatal() {
        QFETCH(QString, envText);
        // Destroys the window made by init before building the next one; assignment alone would
        // have both alive for a moment, competing for activation.
        m_screen.reset();
        m_screen = std::make_unique<LoginScreen>(Env::fromText(envText));
        QVERIFY(QTest::qWaitForWindowActive(&m_screen->window));
        LoginScreen& screen = *m_screen;

        // Only the prefix is matched, as the rest of the text describes a connection error and
        // isn't scripted here.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Exception: .+")));
        screen.button().click();
        SnackBar& bar = *screen.window.snackBar();
        QTRY_VERIFY(bar.current());
        QCOMPARE(bar.current()->kind, SnackBar::Kind::Error);
        QVERIFY(bar.current()->text.startsWith(QStringLiteral("Exception: ")));
        QVERIFY(!screen.controller().loading());
        QCOMPARE(screen.window.rootScreen(), MainApp::RootScreen::Login);
    }

    // Depends on the theme applied in initTestCase. The field's text keeps the real characters
    // while displayText gives what is painted, one bullet for each.
    void thePasswordIsMaskedWithBullets() {
        KeyHelpers::press(m_screen->username(), Qt::Key_Return);
        KeyHelpers::typeText(m_screen->password(), QStringLiteral("abc"));
        QCOMPARE(m_screen->password().text(), QStringLiteral("abc"));
        QCOMPARE(m_screen->password().displayText(), QStringLiteral("\u2022\u2022\u2022"));
    }

    void theCardAndInputsFollowTheWindowSize_data() {
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("1024x700, the smallest window") << QSize(1024, 700);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    // The card takes 40% of each window dimension and the inputs 20% of the width, rounded. At
    // 1024x700 that is a 410x280 card (from 409.6) with inputs 205 wide (from 204.8); at
    // 1920x1080, 768x432 and 384.
    void theCardAndInputsFollowTheWindowSize() {
        QFETCH(QSize, windowSize);
        m_screen->window.resize(windowSize);
        LoginPage& page = m_screen->page();
        QTRY_COMPARE(page.card()->size(), QSize(qRound(windowSize.width() * 0.4), qRound(windowSize.height() * 0.4)));
        QCOMPARE(m_screen->username().width(), qRound(windowSize.width() * 0.2));
        QCOMPARE(m_screen->password().width(), qRound(windowSize.width() * 0.2));
        QTRY_COMPARE(page.card()->geometry().center(), page.rect().center());
        QCOMPARE(m_screen->username().placeholderText(), QStringLiteral("Identifiant"));
        QCOMPARE(m_screen->password().placeholderText(), QStringLiteral("Mot de passe"));
        QCOMPARE(m_screen->button().text(), QStringLiteral("Login"));
        const auto labels = page.card()->findChildren<QLabel*>();
        // Checked before first(), which needs a non-empty list, and it also shows that the version
        // text is the card's only label.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(), QStringLiteral("Korvell v 1.0.7"));
    }

private:
    std::unique_ptr<LoginScreen> m_screen;
};

KORVELL_TEST_MAIN(LoginTest)
#include "tst_login.moc"
