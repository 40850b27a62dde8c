// The cash desk's login screen against the demo back-office announcing a newer release: the
// update chip downloads the Debian package the demo serves, byte for byte, as
// cash-register-<version>.deb in the downloads folder, and hands it to the desktop's opener.
#include "back_office_server.h"
#include "database.h"
#include "seed_data.h"

#include "app/main_app.h"
#include "core/controller_registry.h"
#include "core/env.h"
#include "update/update_chip.h"
#include "update/update_dialog.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Stands in for the desktop's opener: records the files it is asked to open.
class RecordingOpener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

// A real Debian package of `version`, with a payload of random bytes over many network blocks.
QByteArray debianPackage(const QString &version)
{
    QTemporaryDir folder;
    QDir root(folder.filePath(QStringLiteral("root")));
    if (!root.mkpath(QStringLiteral("DEBIAN")) || !root.mkpath(QStringLiteral("usr/share/korvell")))
        return {};
    QFile control(root.filePath(QStringLiteral("DEBIAN/control")));
    QFile payload(root.filePath(QStringLiteral("usr/share/korvell/payload")));
    if (!control.open(QIODevice::WriteOnly) || !payload.open(QIODevice::WriteOnly))
        return {};
    control.write("Package: korvell\nVersion: " + version.toUtf8() +
                  "\nArchitecture: amd64\nMaintainer: Korvell <caisse@korvell.example.fr>\nDescription: test\n");
    QList<quint32> words(256 * 1024);
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    payload.write(reinterpret_cast<const char *>(words.constData()), words.size() * 4);
    control.close();
    payload.close();
    const QString package = folder.filePath(QStringLiteral("korvell.deb"));
    if (QProcess::execute(QStringLiteral("dpkg-deb"), {QStringLiteral("--build"), QStringLiteral("--root-owner-group"),
                                                       root.path(), package}) != 0)
        return {};
    QFile built(package);
    return built.open(QIODevice::ReadOnly) ? built.readAll() : QByteArray();
}

QString fieldOf(const QString &package, const QString &field)
{
    QProcess dpkgDeb;
    dpkgDeb.start(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), package, field});
    dpkgDeb.waitForFinished();
    return QString::fromUtf8(dpkgDeb.readAllStandardOutput()).trimmed();
}

} // namespace

class TestBackOfficeUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theLoginScreenDownloadsTheAnnouncedPackageByteExact()
    {
        // The downloads folder and the session file of a cashier of its own.
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Downloads")));
        RecordingOpener opener;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");

        // The demo back-office itself (not the test fixture, whose HttpAnswer would clash with
        // the cash desk's own).
        const Database database(home.filePath(QStringLiteral("backoffice.sqlite")));
        SeedData::load(database, QDateTime::currentDateTime());
        BackOfficeServer server(database, systemClock(), 3600);
        const QByteArray package = debianPackage(QStringLiteral("99.0.0"));
        QVERIFY(!package.isEmpty());
        server.announceRelease(QStringLiteral("99.0.0"), package);
        const quint16 port = server.listen(0);
        QVERIFY(port != 0);
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(port);
        ControllerRegistry registry(
            Env::fromText(QStringLiteral("APP_FACTURATION_URL=%1\nINSTALL_SERVER_URL=%1").arg(url)));
        MainApp window(registry);
        window.show();

        UpdateChip *chip = window.findChild<UpdateChip *>();
        QVERIFY(chip);
        QTRY_COMPARE(chip->controller().status(), UpdateStatus::available);
        chip->button()->click();
        QTRY_VERIFY(chip->findChild<UpdateDialog *>() && chip->findChild<UpdateDialog *>()->isVisible());
        // Enter on the dialog presses its default button, "Update Now".
        QTest::keyClick(chip->findChild<UpdateDialog *>()->windowHandle(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(chip->controller().status(), UpdateStatus::readyToInstall, 30000);

        const QString file =
            QDir(home.filePath(QStringLiteral("Downloads"))).filePath(QStringLiteral("cash-register-99.0.0.deb"));
        QFile downloaded(file);
        QVERIFY(downloaded.open(QIODevice::ReadOnly));
        QCOMPARE(downloaded.readAll(), package);
        QCOMPARE(fieldOf(file, QStringLiteral("Version")), QStringLiteral("99.0.0"));
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
};

QTEST_MAIN(TestBackOfficeUpdate)
#include "tst_backoffice_update.moc"
