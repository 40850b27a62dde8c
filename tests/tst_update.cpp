/*
 * Tests the update feature from version ordering and address checks up to the chip that finds,
 * downloads and opens an installer. The pure rules are tested by direct calls; the rest runs real
 * requests against local servers whose replies each scenario sets before it builds a window or a
 * ChipHost. Opened files are caught by a recorder registered for the "file" scheme, so nothing is
 * launched. The back office and the recorder serve the whole run, while recorded requests, opened
 * files and the downloads folder are renewed before each test. Most chip scenarios then wait on
 * the controller's status and check the button, the folder and the requests received.
 */
#include "api/http_transport.h"
#include "app/main_app.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/env.h"
#include "core/sem_ver.h"
#include "pages/login_page.h"
#include "services/file_handler.h"
#include "services/install_service.h"
#include "support/fake_back_office.h"
#include "support/hostile_server.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "ui_kit/snack_bar.h"
#include "update/update_chip.h"
#include "update/update_dialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Both paths start with a slash because they are appended to a server's base address, as in
// halfwayThroughTheDownload.
const QString lastVersionPath = QStringLiteral("/install/last-version");
const QString installerPath = QStringLiteral("/install/cash-register");
// The file the installer of version 1.0.8 is saved as on Linux: the Debian package.
const QString installerOf108 = QStringLiteral("cash-register-1.0.8.deb");

// Stands in for the desktop's opener: records the files it is asked to open.
class RecordingOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls this by its name, given as a string in initTestCase, so it has to
    // stay a slot called "open" that takes one QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

// An install server that announces the whole installer, sends only its first half and keeps
// the connection open; the test decides what happens next to `connection`.
struct HalfSentInstaller {
    HostileServer server;
    // A QPointer turns null when the socket object is destroyed, which is how
    // leavingTheScreenStopsTheDownload sees that the transfer was dropped.
    QPointer<QTcpSocket> connection;

    explicit HalfSentInstaller(const QByteArray& installer) {
        // The lambda keeps `this`, so the struct must stay at one address while the server runs.
        // The installer is captured by value because the constructor's argument may be a
        // temporary. For 4,000,000 bytes the header announces 4,000,000 and the body stops after
        // 2,000,000, so the client keeps waiting for the rest.
        server.setFallback([this, installer](QTcpSocket& socket) {
            connection = &socket;
            socket.write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                         QByteArray::number(installer.size()) + "\r\n\r\n" + installer.left(installer.size() / 2));
        });
    }
};

// Random content makes a lost, repeated or altered block show up when files are compared.
QByteArray randomBytes(qsizetype size) {
    // The extra word covers sizes that are not multiples of 4: 5 bytes need 5 / 4 + 1 = 2 words.
    // The QByteArray then copies exactly `size` bytes before the words go away.
    QList<quint32> words(size / 4 + 1);
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.constData()), size);
}

// The tooltip of a download under way: "Please Wait... N%" with some but not all bytes in.
// (The network layer hands bytes over in blocks, so the exact figure is not known in advance.)
bool showsPartialProgress(const QToolButton& chip) {
    // The anchors reject a tooltip without a figure. The bounds below leave 1 to 99, so neither a
    // download that has just started nor one that has finished counts as partial.
    static const QRegularExpression pattern(QStringLiteral(R"(^Please Wait\.\.\. (\d+)%$)"));
    const QRegularExpressionMatch match = pattern.match(chip.toolTip());
    return match.hasMatch() && match.captured(1).toInt() > 0 && match.captured(1).toInt() < 100;
}

// A file that cannot be opened reads as empty, so comparing with a non-empty expected content also
// proves that the file exists.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Env settings(const QString& backOfficeUrl, const QString& installServerUrl) {
    // The two-argument arg() fills both places in one pass, so a percent sequence inside the first
    // address is not taken for a place marker.
    return Env::fromText(QStringLiteral("APP_FACTURATION_URL=%1\nINSTALL_SERVER_URL=%2").arg(backOfficeUrl, installServerUrl));
}

// A chip fed by the install service, as on the login screen, except that installers go to
// `downloads` and a failed check is not shown anywhere.
struct ChipHost {
    // Declared before the window so that it is destroyed after it: the chip belongs to the window
    // and its sources point to this transport.
    HttpTransport transport;
    QWidget window;
    // Owned by `window`. A test may delete it earlier, since a deleted child widget takes itself
    // off its parent's list; after that the accessors below must not be called.
    UpdateChip* chip;

    // The installer comes from the install server unless `installerUrl` names another address.
    ChipHost(const QString& installServerUrl, const QString& downloads, const QString& installerUrl = {}) {
        // This object ends with the constructor, so the lambdas below hold copies of it.
        const InstallService service(installServerUrl, transport);
        UpdateSources sources;
        sources.fetchLatestVersion = [service](QObject* context, auto onDone, auto onFailed) {
            service.latestVersion(context, onDone, onFailed);
        };
        // The version argument is ignored: the installer's address is the same whatever version is
        // offered.
        sources.fetchInstallerUrl = [service, installerUrl](const QString&) {
            return installerUrl.isEmpty() ? service.installerUrl() : QUrl(installerUrl);
        };
        // getDownloadFileLocation throws an AppError when the folder does not exist;
        // aMissingDownloadsFolderEndsInTheErrorState depends on that folder being looked up again
        // at each attempt.
        sources.installerFileFor = [downloads](const QString& version) {
            return InstallService::getDownloadFileLocation(version, downloads);
        };
        sources.transport = &transport;
        // The chip believes it runs 1.0.7, so the 1.0.8 and 1.0.9 announced by the tests are newer
        // versions.
        chip = new UpdateChip(QStringLiteral("1.0.7"), sources, &window);
        window.resize(400, 200);
        window.show();
    }
    UpdateStatus status() const { return chip->controller().status(); }
    QToolButton& button() const { return *chip->button(); }
    // Searches afresh at each call and gives null once the dialog has been destroyed, so callers
    // must check the result before using it.
    UpdateDialog* dialog() const { return chip->findChild<UpdateDialog*>(); }
};

} // namespace

// Names the states in the messages of failed comparisons.
char* toString(UpdateStatus status) {
    // Indexed by the numeric value of the state without a bounds check, so the names must follow
    // the order of the enum, and a new state needs its name here.
    static const char* const names[] = {"idle", "checking", "available", "availableWithChangelog", "upToDate",
                                        "downloading", "readyToInstall", "error", "dismissed"};
    // Qt Test frees the returned text with delete[], hence a qstrdup copy instead of the literal
    // itself.
    return qstrdup(names[int(status)]);
}

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the test of the same name, which then runs once per row, with init() before each row.
class UpdateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Comes first so that the store is isolated before any test builds a registry or a window.
        TestEnv::isolateKeyValueStore();
        m_backOffice = std::make_unique<FakeBackOffice>();
        // QDesktopServices keeps a plain pointer to the opener and does not own it, so the handler
        // has to be removed while m_opener still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init() {
        m_backOffice->clearRequests();
        m_opener.opened.clear();
        // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder
        // along with whatever the last test left there.
        m_downloads = std::make_unique<QTemporaryDir>();
        QVERIFY(m_downloads->isValid());
    }

    // `order` is the sign of left compared with right: -1 when left comes first, 0 when they rank
    // equal, 1 when left comes later.
    void versionsFollowSemanticVersioningPrecedence_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        QTest::newRow("same") << "1.0.7" << "1.0.7" << 0;
        QTest::newRow("numbers, not text") << "1.0.10" << "1.0.7" << 1;
        QTest::newRow("pre-release of a later minor") << "1.1.0-beta" << "1.0.7" << 1;
        QTest::newRow("build metadata ignored") << "1.0.7+build.5" << "1.0.7" << 0;
        QTest::newRow("pre-release before its release") << "1.0.7-rc.1" << "1.0.7" << -1;
        QTest::newRow("more identifiers come later") << "1.0.0-alpha" << "1.0.0-alpha.1" << -1;
        QTest::newRow("numeric before alphanumeric") << "1.0.0-alpha.1" << "1.0.0-alpha.beta" << -1;
        QTest::newRow("numeric identifiers by value") << "1.0.0-beta.2" << "1.0.0-beta.11" << -1;
        QTest::newRow("alphanumeric identifiers by text") << "1.0.0-beta" << "1.0.0-alpha" << 1;
        QTest::newRow("major by value") << "2.0.0" << "10.0.0" << -1;
        // The left major number is 2 to the power 64, one more than an unsigned 64-bit integer can
        // hold, so the numbers must be compared without being squeezed into such an integer.
        QTest::newRow("beyond 64 bits") << "18446744073709551616.0.0" << "18446744073709551615.0.0" << 1;
        QTest::newRow("fallback of a failed check") << "0.0.0" << "1.0.7" << -1;
        // Only the first hyphen opens the pre-release part. Left has the identifiers "rc-2" and
        // "x-y", right has just "rc-2"; the first ones tie and the longer list ranks later.
        QTest::newRow("hyphens inside a pre-release") << "1.0.0-rc-2.x-y" << "1.0.0-rc-2" << 1;
        QTest::newRow("build metadata with hyphens") << "1.0.0-rc.1+build-7.0" << "1.0.0-rc.1" << 0;
    }

    void versionsFollowSemanticVersioningPrecedence() {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        const auto compared = SemVer::parse(left) <=> SemVer::parse(right);
        // The result of <=> can only be compared with zero, so it is turned into -1, 0 or 1 to
        // match the column.
        QCOMPARE(compared < 0 ? -1 : compared > 0 ? 1 : 0, order);
        // Parsing must keep the text whole, even the part that ordering ignores: "1.0.7+build.5"
        // ranks equal to "1.0.7" but still reads back with its build metadata.
        QCOMPARE(SemVer::parse(left).text(), left);
    }

    void unreadableVersionsAreRefused_data() {
        QTest::addColumn<QString>("text");
        // The texts cover too few or too many numbers, leading zeros, empty identifiers, a prefix,
        // a trailing space, path characters and a letter outside ASCII. Each doubles as the name
        // of its row.
        for (const char* text : {"abc", "", "1.0", "1.0.7.1", "01.0.7", "1.0.7-", "1.0.7-01", "1.0.7+", "v1.0.7",
                                 "1.0.7 ", "1.0.8/../../x",
                                 "1.0.7+a..b", "1.0.7-rc+", "1.0.7-rc..1", "1.-0.7", "1.0.7-é"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void unreadableVersionsAreRefused() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(AppError, SemVer::parse(text));
    }

    void installerFileIsNamedAfterTheVersionInTheDownloadsFolder() {
        const QString file = InstallService::getDownloadFileLocation(QStringLiteral("1.0.8"), m_downloads->path());
        QCOMPARE(file, QDir(m_downloads->path()).absoluteFilePath(installerOf108));
        QVERIFY(QFileInfo(file).isAbsolute());
        // The folder "absent" was never created: a missing folder is an error, and it is not
        // created on the fly.
        QVERIFY_THROWS_EXCEPTION(AppError, InstallService::getDownloadFileLocation(
                                               QStringLiteral("1.0.8"), m_downloads->filePath(QStringLiteral("absent"))));
        // The text becomes part of a path: only a version may.
        QVERIFY_THROWS_EXCEPTION(AppError, InstallService::getDownloadFileLocation(QStringLiteral("../../1.0.8"),
                                                                                   m_downloads->path()));
    }

    // The rule under test: https with a host is accepted anywhere, http only when the host is this
    // machine, and nothing else.
    void onlyHttpsOrLoopbackAddressesAreUsed_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://maj.example.com/install/cash-register" << true;
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8765/install/cash-register" << true;
        QTest::newRow("http on another loopback address") << "http://127.0.0.2/install/cash-register" << true;
        QTest::newRow("http on ::1") << "http://[::1]:8765/install/cash-register" << true;
        QTest::newRow("http on localhost") << "http://localhost:8765/install/cash-register" << true;
        QTest::newRow("http elsewhere") << "http://maj.example.com/install/cash-register" << false;
        QTest::newRow("http on the local network") << "http://192.168.1.20/install/cash-register" << false;
        // This is an ordinary DNS name that can point to any machine, so a check on the first
        // characters of the host would wrongly accept it.
        QTest::newRow("loopback-looking host name") << "http://127.0.0.1.example.com/install/cash-register" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1/install/cash-register" << false;
        QTest::newRow("no host") << "https:///install/cash-register" << false;
    }

    void onlyHttpsOrLoopbackAddressesAreUsed() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        // refusalOf returns the reason for a refusal, so an empty optional means that the address
        // may be used.
        QCOMPARE(!InstallService::refusalOf(QUrl(url)).has_value(), allowed);
    }

    void aRefusedDownloadAddressSendsNothing() {
        const QString file = m_downloads->filePath(installerOf108);
        std::optional<AppError> failure;
        QObject context;
        HttpTransport transport;
        // No event loop runs in this test, so `failure` is filled only if the callback is called
        // before downloadRelease returns. A QFAIL in the success lambda leaves just that lambda,
        // but still marks the test as failed.
        FileHandler::downloadRelease(
            &context, transport, file, QUrl(QStringLiteral("http://maj.example.com/install/cash-register")), {},
            [](const QString&) { QFAIL("no download may succeed"); }, [&failure](const AppError& error) { failure = error; });
        // Refused before any request could be sent: the answer is already there.
        QVERIFY(failure);
        QVERIFY(failure->toString().startsWith(QStringLiteral("Exception: Adresse de mise à jour refusée")));
        QVERIFY(!QFile::exists(file));
    }

    // An empty label stands for a hidden button; `messages` lists the snack bar texts in the order
    // shown.
    void theLoginScreenChecksForANewerVersion_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<UpdateStatus>("expected");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("same version") << 200 << QByteArray("1.0.7") << UpdateStatus::upToDate << QString() << QString() << none;
        QTest::newRow("older version") << 200 << QByteArray("1.0.6") << UpdateStatus::upToDate << QString() << QString() << none;
        QTest::newRow("1.0.10 after 1.0.7")
            << 200 << QByteArray("1.0.10") << UpdateStatus::available << UpdateChip::availableLabel
            << QStringLiteral("Update to version 1.0.10") << none;
        QTest::newRow("pre-release of 1.1.0")
            << 200 << QByteArray("1.1.0-beta") << UpdateStatus::available << UpdateChip::availableLabel
            << QStringLiteral("Update to version 1.1.0-beta") << none;
        QTest::newRow("version file ending with a line break")
            << 200 << QByteArray("1.0.8\n") << UpdateStatus::available << UpdateChip::availableLabel
            << QStringLiteral("Update to version 1.0.8") << none;
        // An unreadable answer and a failed request end differently: "abc" puts the chip in its
        // error state without a message, while the 404 below leaves the chip hidden as up to date
        // and reports the failure in the snack bar.
        QTest::newRow("not a version") << 200 << QByteArray("abc") << UpdateStatus::error << UpdateChip::errorLabel
                                       << UpdateChip::errorTooltip << none;
        QTest::newRow("404") << 404 << QByteArray("Not Found") << UpdateStatus::upToDate << QString() << QString()
                             << QStringList{QStringLiteral("Exception: Exception: Unable to get latest version")};
    }

    void theLoginScreenChecksForANewerVersion() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(UpdateStatus, expected);
        QFETCH(QString, label);
        QFETCH(QString, tooltip);
        QFETCH(QStringList, messages);
        // The reply has to be in place before the window exists, because the login screen starts
        // the check by itself.
        m_backOffice->answer("GET", lastVersionPath, status, body, "text/plain");
        // One local server plays both roles, back office and install server; its recorded requests
        // therefore cover both.
        ControllerRegistry registry(settings(m_backOffice->baseUrl(), m_backOffice->baseUrl()));
        MainApp window(registry);
        // Attached before the event loop gets to run, so that messages caused by the server's
        // answer are recorded.
        QSignalSpy shown(window.snackBar(), &SnackBar::messageShown);
        window.resize(1000, 700);
        window.show();
        UpdateChip* chip = window.rootWidget()->findChild<UpdateChip*>();
        QVERIFY(chip);
        QTRY_COMPARE_WITH_TIMEOUT(chip->controller().status(), expected, 15000);

        QCOMPARE(chip->button()->isVisible(), !label.isEmpty());
        if (!label.isEmpty()) {
            QCOMPARE(chip->button()->text(), label);
            QCOMPARE(chip->button()->toolTip(), tooltip);
            QVERIFY(!chip->button()->icon().isNull());
        }
        QStringList shownTexts;
        for (const QList<QVariant>& message : shown)
            shownTexts.append(message.at(0).toString());
        QCOMPARE(shownTexts, messages);
        const QList<RecordedRequest> checks = m_backOffice->requestsTo("GET", lastVersionPath);
        // Exactly one check per screen, sent without credentials: the install server has no need
        // of the user's session.
        QCOMPARE(checks.size(), 1);
        QVERIFY(!checks.first().hasHeader("Authorization"));
        // The chip sits in the top-left corner, clear of the card.
        QVERIFY(!chip->geometry().translated(chip->parentWidget()->pos()).intersects(
            qobject_cast<LoginPage*>(window.rootWidget())->card()->geometry()));
    }

    // Unlike an unreadable version, a refused address gives both the chip's error state and one
    // snack bar message.
    void aPlainHttpInstallServerElsewhereIsRefused() {
        ControllerRegistry registry(settings(m_backOffice->baseUrl(), QStringLiteral("http://maj.example.com")));
        MainApp window(registry);
        QSignalSpy shown(window.snackBar(), &SnackBar::messageShown);
        window.show();
        UpdateChip* chip = window.rootWidget()->findChild<UpdateChip*>();
        QVERIFY(chip);
        QTRY_COMPARE(chip->controller().status(), UpdateStatus::error);
        QCOMPARE(chip->button()->text(), UpdateChip::errorLabel);
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().at(0).toString().startsWith(QStringLiteral("Exception: Adresse de mise à jour refusée")));
    }

    void noInstallServerSetMeansNoChip() {
        // Uses the back office's own settings instead of settings(), which would add an install
        // server address.
        ControllerRegistry registry(m_backOffice->env());
        MainApp window(registry);
        window.show();
        // Waits for the window to be really on screen, so that the missing chip is not just a
        // screen that has yet to appear.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.rootWidget()->findChild<UpdateChip*>());
    }

    void laterClosesTheDialogAndDownloadsNothing() {
        m_backOffice->answer("GET", lastVersionPath, 200, "1.0.8", "text/plain");
        ChipHost host(m_backOffice->baseUrl(), m_downloads->path());
        QTRY_COMPARE(host.status(), UpdateStatus::available);

        host.button().click();
        QTRY_VERIFY(host.dialog() && host.dialog()->isVisible());
        QVERIFY(host.dialog()->isModal());
        QCOMPARE(host.dialog()->findChild<QLabel*>(QStringLiteral("newVersion"))->text(),
                 QStringLiteral("New Version: 1.0.8"));
        host.dialog()->laterButton()->click();
        // Waits for the dialog to be destroyed; one that was merely hidden would still be found by
        // dialog() and fail here.
        QTRY_VERIFY(!host.dialog());
        // Declining does not dismiss the offer: the state stays available and the chip can be
        // pressed again.
        QCOMPARE(host.status(), UpdateStatus::available);
        QVERIFY(m_backOffice->requestsTo("GET", installerPath).isEmpty());
    }

    void updateNowDownloadsTheInstallerAndOpensItOnce() {
        const QByteArray installer = randomBytes(300 * 1024);
        m_backOffice->answer("GET", lastVersionPath, 200, "1.0.8", "text/plain");
        m_backOffice->answer("GET", installerPath, 200, installer, "application/octet-stream");
        ChipHost host(m_backOffice->baseUrl(), m_downloads->path());
        QTRY_COMPARE(host.status(), UpdateStatus::available);

        host.button().click();
        QTRY_VERIFY(host.dialog() && host.dialog()->isVisible());
        // Enter on the dialog presses its default button, "Update Now".
        QTest::keyClick(host.dialog()->windowHandle(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(host.status(), UpdateStatus::readyToInstall, 15000);

        const QString file = m_downloads->filePath(installerOf108);
        QCOMPARE(contentOf(file), installer);
        // The folder holds the finished installer and nothing else, so no temporary file of the
        // transfer was left behind.
        QCOMPARE(QDir(m_downloads->path()).entryList(QDir::Files), QStringList{installerOf108});
        QCOMPARE(m_opener.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
        QCOMPARE(host.button().text(), UpdateChip::readyLabel);
        QCOMPARE(host.button().toolTip(), UpdateChip::readyTooltip);
        QVERIFY(!m_backOffice->requestsTo("GET", installerPath).first().hasHeader("Authorization"));

        // The chip keeps offering the installer, and opens it again when pressed.
        host.button().click();
        // Checked without waiting: with the installer already on disk, the press opens it before
        // click() returns.
        QCOMPARE(m_opener.opened.size(), 2);
        QCOMPARE(host.status(), UpdateStatus::readyToInstall);
    }

    void aRefusedDownloadLeavesNoFileUntilRetried() {
        m_backOffice->answer("GET", lastVersionPath, 200, "1.0.8", "text/plain");
        m_backOffice->answer("GET", installerPath, 500, R"({"detail": "Panne"})");
        ChipHost host(m_backOffice->baseUrl(), m_downloads->path());
        QTRY_COMPARE(host.status(), UpdateStatus::available);
        // Starts the download directly on the controller, skipping the dialog that
        // updateNowDownloadsTheInstallerAndOpensItOnce goes through.
        host.chip->controller().startUpdate();
        QTRY_COMPARE(host.status(), UpdateStatus::error);

        QCOMPARE(host.button().text(), UpdateChip::errorLabel);
        QCOMPARE(host.button().toolTip(), UpdateChip::errorTooltip);
        QVERIFY(QDir(m_downloads->path()).isEmpty());
        QVERIFY(m_opener.opened.isEmpty());

        // Once the server is mended, "Error. Try Again." downloads again.
        const QByteArray installer = randomBytes(64 * 1024);
        m_backOffice->answer("GET", installerPath, 200, installer, "application/octet-stream");
        host.button().click();
        QTRY_COMPARE(host.status(), UpdateStatus::readyToInstall);
        // One request that got the 500 and one for the retry; the controller does not repeat a
        // failed download by itself.
        QCOMPARE(m_backOffice->requestsTo("GET", installerPath).size(), 2);
        QCOMPARE(contentOf(m_downloads->filePath(installerOf108)), installer);
        QCOMPARE(m_opener.opened.size(), 1);
    }

    void aFailedCheckIsTriedAgain() {
        m_backOffice->answer("GET", lastVersionPath, 200, "pas une version", "text/plain");
        ChipHost host(m_backOffice->baseUrl(), m_downloads->path());
        QTRY_COMPARE(host.status(), UpdateStatus::error);
        m_backOffice->answer("GET", lastVersionPath, 200, "1.0.9", "text/plain");
        // Pressing the chip in its error state resumes at the step that failed. Here no version is
        // known yet, so it checks again; after a failed download it downloads, and after a failed
        // launch it opens the file.
        host.button().click();
        QTRY_COMPARE(host.status(), UpdateStatus::available);
        QCOMPARE(host.button().toolTip(), QStringLiteral("Update to version 1.0.9"));
    }

    void aDownloadCutInTheMiddleKeepsTheEarlierInstaller() {
        // An installer kept from an earlier, complete download.
        const QString file = m_downloads->filePath(installerOf108);
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // The text differs from the random bytes being downloaded, so any write to the final file
        // before the transfer is complete would show.
        earlier.write("installateur précédent");
        earlier.close();
        HalfSentInstaller installServer(randomBytes(4'000'000));
        const std::unique_ptr<ChipHost> host = halfwayThroughTheDownload(installServer);
        QVERIFY(host);
        QCOMPARE(host->button().text(), UpdateChip::downloadingLabel);

        // The client has received at most 2,000,000 of the 4,000,000 bytes announced, so the
        // closed connection must count as a failure, not as the end of the file.
        installServer.connection->disconnectFromHost();
        QTRY_COMPARE(host->status(), UpdateStatus::error);
        QCOMPARE(contentOf(file), QByteArray("installateur précédent"));
        // The earlier installer is the sole file left, which shows that the partial data was kept
        // under another name and removed on failure.
        QCOMPARE(QDir(m_downloads->path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
        QVERIFY(m_opener.opened.isEmpty());
    }

    void leavingTheScreenStopsTheDownload() {
        HalfSentInstaller installServer(randomBytes(4'000'000));
        const std::unique_ptr<ChipHost> host = halfwayThroughTheDownload(installServer);
        QVERIFY(host);

        // Deletes the chip alone and keeps the window and the transport alive, so the cancellation
        // has to come from the chip and not from the transport going away.
        delete host->chip;
        // The partial file goes with the chip, and the transfer is dropped.
        QVERIFY(QDir(m_downloads->path()).isEmpty());
        QTRY_VERIFY(!installServer.connection);
        QVERIFY(m_opener.opened.isEmpty());
    }

    void aMissingDownloadsFolderEndsInTheErrorState() {
        // The path is only composed here; the folder itself is created further down, before the
        // retry.
        const QString downloads = m_downloads->filePath(QStringLiteral("Téléchargements"));
        m_backOffice->answer("GET", lastVersionPath, 200, "1.0.8", "text/plain");
        m_backOffice->answer("GET", installerPath, 200, "installateur", "application/octet-stream");
        ChipHost host(m_backOffice->baseUrl(), downloads);
        QTRY_COMPARE(host.status(), UpdateStatus::available);
        host.chip->controller().startUpdate();
        // No waiting: the missing folder is noticed inside startUpdate, before a request is sent,
        // as the next line confirms.
        QCOMPARE(host.status(), UpdateStatus::error);
        QVERIFY(m_backOffice->requestsTo("GET", installerPath).isEmpty());

        QVERIFY(QDir().mkpath(downloads));
        host.button().click();
        QTRY_COMPARE(host.status(), UpdateStatus::readyToInstall);
        QCOMPARE(contentOf(QDir(downloads).filePath(installerOf108)), QByteArray("installateur"));
    }

    void aFailedLaunchIsTriedAgain() {
        m_backOffice->answer("GET", lastVersionPath, 200, "1.0.8", "text/plain");
        m_backOffice->answer("GET", installerPath, 200, "installateur", "application/octet-stream");
        ChipHost host(m_backOffice->baseUrl(), m_downloads->path());
        QTRY_COMPARE(host.status(), UpdateStatus::available);
        host.chip->controller().startUpdate();
        QTRY_COMPARE(host.status(), UpdateStatus::readyToInstall);
        QCOMPARE(m_opener.opened.size(), 1);

        const QString file = m_downloads->filePath(installerOf108);
        // Moving the installer away makes the launch fail: the state turns to error and the opener
        // is not called, so its count stays at 1.
        QVERIFY(QFile::rename(file, file + QStringLiteral(".mis-de-côté")));
        host.button().click();
        QCOMPARE(host.status(), UpdateStatus::error);
        QCOMPARE(m_opener.opened.size(), 1);

        // Trying again opens the installer, without downloading it again.
        QVERIFY(QFile::rename(file + QStringLiteral(".mis-de-côté"), file));
        host.button().click();
        QCOMPARE(host.status(), UpdateStatus::readyToInstall);
        QCOMPARE(m_opener.opened.size(), 2);
        // Still the single request of the first download, which proves that the retry used the
        // file on disk.
        QCOMPARE(m_backOffice->requestsTo("GET", installerPath).size(), 1);
    }

private:
    // A chip offered version 1.0.8 whose installer comes from `installServer`, once the
    // chip shows that part of it has arrived; null if that never happens.
    std::unique_ptr<ChipHost> halfwayThroughTheDownload(HalfSentInstaller& installServer) {
        m_backOffice->answer("GET", lastVersionPath, 200, "1.0.8", "text/plain");
        // The version check goes to the fake back office and the installer to the half-sending
        // server. The host is on the heap because its chip points to the transport inside it, so
        // it must not move. Callers declare `installServer` first so that it outlives the host.
        auto host = std::make_unique<ChipHost>(m_backOffice->baseUrl(), m_downloads->path(),
                                               installServer.server.baseUrl() + installerPath);
        // qWaitFor is used instead of the QTRY macros because those leave the function with a
        // plain return, which does not fit one that returns a pointer. Callers check for null.
        if (!QTest::qWaitFor([&host] { return host->status() == UpdateStatus::available; }))
            return nullptr;
        host->chip->controller().startUpdate();
        if (!QTest::qWaitFor([&host] { return showsPartialProgress(host->button()); }))
            return nullptr;
        return host;
    }

    // Created once in initTestCase and shared, so replies set by one test may still be there in
    // the next; a test sets the ones it depends on.
    std::unique_ptr<FakeBackOffice> m_backOffice;
    std::unique_ptr<QTemporaryDir> m_downloads;
    // A plain member, so it exists before initTestCase registers it and until after
    // cleanupTestCase removes it.
    RecordingOpener m_opener;
};

// The moc output is included after this because classes with Q_OBJECT are defined in this source
// file and not in a header.
KORVELL_TEST_MAIN(UpdateTest)
#include "tst_update.moc"
