/*
 * Exercises the small classes that other code builds on: error text, values and buffers that
 * signal changes, the environment file, the stored session file, the controller registry and the
 * progress flag. Each test makes its own objects, and those that touch the disk work in a
 * temporary folder that goes away with the test. Two things outlive a test, the static count of
 * PlainController and the process umask, so the tests that use them reset or restore them. A
 * function ending in _data supplies the rows for the test of the same name, which Qt Test runs
 * once for each row.
 */
#include "controllers/app_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/env.h"
#include "core/key_value_store.h"
#include "core/observable_value.h"
#include "core/text_buffer.h"
#include "support/test_main.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
class PlainController : public QObject {
public:
    // One count for the whole process: a test that reads it has to set it back to 0 first.
    static inline int created = 0;
    PlainController() { ++created; }
};
class RegistryAwareController : public QObject {
public:
    // Calls back into the registry while the registry is still building this controller, so get()
    // has to bear being re-entered. The reference lets the test compare addresses.
    explicit RegistryAwareController(ControllerRegistry& registry) : plain(registry.get<PlainController>()) {}
    PlainController& plain;
};
} // namespace

class BuildingBlocksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void errorTextForm_data() {
        QTest::addColumn<bool>("hasMessage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with message") << true << "Exception: Reconnectez-vous";
        QTest::newRow("without message") << false << "Exception";
    }
    void errorTextForm() {
        QFETCH(bool, hasMessage);
        QFETCH(QString, expected);
        // An error built without a message gives "Exception" alone, with no colon after it.
        const AppError error = hasMessage ? AppError(QStringLiteral("Reconnectez-vous")) : AppError();
        QCOMPARE(error.toString(), expected);
    }

    void observableValueNotifiesOnlyOnDifferentValue() {
        ObservableValue<int> value(1);
        QSignalSpy spy(&value, &Observable::changed);
        // The 1 given to the constructor already counts as the current value, so setting 1 again
        // leaves the spy at 0.
        value.setValue(1);
        QCOMPARE(spy.count(), 0);
        value.setValue(2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(value.value(), 2);
    }

    void textBufferSignalsOnlyChanges() {
        TextBuffer buffer(QStringLiteral("1"));
        QSignalSpy spy(&buffer, &TextBuffer::textChanged);
        // The first call repeats the current text and the second changes it; a count of 1 after
        // both means the repeat was silent.
        buffer.setText(QStringLiteral("1"));
        buffer.setText(QStringLiteral("12"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(buffer.text(), QStringLiteral("12"));
    }

    void envParse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expectedUrl");
        QTest::newRow("plain") << "APP_FACTURATION_URL=http://h:1/x\n" << "http://h:1/x";
        QTest::newRow("comment and blank lines") << "# c\n\nAPP_FACTURATION_URL=http://h\n" << "http://h";
        QTest::newRow("quoted") << "APP_FACTURATION_URL=\"http://h\"" << "http://h";
        QTest::newRow("equals in value") << "APP_FACTURATION_URL=http://h/?a=b" << "http://h/?a=b";
    }
    void envParse() {
        QFETCH(QString, text);
        QFETCH(QString, expectedUrl);
        QCOMPARE(Env::parse(text).value(QStringLiteral("APP_FACTURATION_URL")), expectedUrl);
    }

    // Start-up stops on these, with the reason; nothing later can meet a missing address.
    void envRefusedAtStartUp_data() {
        // The optional separates a file that does not exist from one that exists but holds no
        // entry.
        QTest::addColumn<std::optional<QByteArray>>("content");
        QTest::addColumn<QString>("expected");
        // The closing star is a mark for the test, not part of the message: only the text before
        // it is compared.
        QTest::newRow("missing file") << std::optional<QByteArray>() << "Exception: Fichier d'environnement introuvable*";
        // A comment is not an entry, so a file holding nothing else is refused as empty.
        QTest::newRow("empty file") << std::optional<QByteArray>("# rien\n") << "Exception: Fichier d'environnement vide";
        QTest::newRow("no back-office address")
            << std::optional<QByteArray>("INSTALL_SERVER_URL=http://x\n")
            << "Exception: APP_FACTURATION_URL absent du fichier d'environnement";
        // A key with nothing after the equals sign is refused with the same words as a key that is
        // absent.
        QTest::newRow("empty back-office address")
            << std::optional<QByteArray>("APP_FACTURATION_URL=\n")
            << "Exception: APP_FACTURATION_URL absent du fichier d'environnement";
    }
    void envRefusedAtStartUp() {
        QFETCH(std::optional<QByteArray>, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral(".env"));
        if (content) {
            // The block closes the file, and so flushes it, before Env::load opens the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*content);
        }
        try {
            Env::load(path);
            QFAIL("the file should be refused");
        } catch (const AppError& error) {
            if (expected.endsWith(u'*'))
                QVERIFY2(error.toString().startsWith(expected.chopped(1)), qPrintable(error.toString()));
            else
                QCOMPARE(error.toString(), expected);
        }
    }

    void envLoadedKeepsItsEntries() {
        const Env env = Env::fromText(QStringLiteral("APP_FACTURATION_URL=http://h:1\nINSTALL_SERVER_URL=http://i"));
        QCOMPARE(env.backOfficeUrl(), QStringLiteral("http://h:1"));
        QCOMPARE(env.value(QStringLiteral("INSTALL_SERVER_URL")), QStringLiteral("http://i"));
        // An unknown key gives no value at all, which a caller can tell from an empty one.
        QCOMPARE(env.value(QStringLiteral("OTHER")), std::nullopt);
    }

    void keyValueStoreIsPrivateAndPersistent() {
        QTemporaryDir dir;
        // The folder "sub" does not exist yet, so the store has to make it before it can write.
        const QString path = dir.filePath(QStringLiteral("sub/session.json"));
        {
            // This store is gone before the path is opened again, so the token read below can come
            // only from the disk.
            KeyValueStore store(path);
            store.setValue(QStringLiteral("token"), QStringLiteral("secret"));
        }
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        KeyValueStore reopened(path);
        QCOMPARE(reopened.value(QStringLiteral("token")), QStringLiteral("secret"));
        // Clearing has to reach the file as well: a third store, opened while this one still
        // lives, finds no token.
        reopened.clear();
        QCOMPARE(KeyValueStore(path).value(QStringLiteral("token")), std::nullopt);
    }

    // The folders made for the store are its owner's alone, whatever the umask: under umask 000
    // anyone could otherwise replace the session file or read it as it is written.
    void keyValueStoreFoldersAreOwnerOnly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("korvell/session/session.json"));
        {
            // With umask 0 the system takes nothing away from the permissions asked for, so the
            // test sees exactly what the store requested. The umask belongs to the process, hence
            // the guard that puts it back when the block ends.
            const mode_t previous = ::umask(0);
            const auto restore = qScopeGuard([previous] { ::umask(previous); });
            KeyValueStore(path).setValue(QStringLiteral("token"), QStringLiteral("secret"));
        }
        // On Unix, Qt reports the rights of the current user beside those of the owner, so both
        // sets must be named for an exact comparison.
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                   QFileDevice::WriteUser | QFileDevice::ExeUser;
        for (const QString& folder : {dir.filePath(QStringLiteral("korvell")), dir.filePath(QStringLiteral("korvell/session"))})
            QCOMPARE(QFileInfo(folder).permissions(), ownerOnly);
        // Masks out the read and write rights of the owner; what is left must be empty. A file
        // with mode 0644 would leave the group and other read flags here.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::Permissions());
    }

    void registryCreatesLazilyOnceEach() {
        PlainController::created = 0;
        ControllerRegistry registry;
        // Asking whether a controller exists must not create it, as the count of 0 confirms.
        QVERIFY(!registry.has<PlainController>());
        QCOMPARE(PlainController::created, 0);
        // This one call makes two controllers, because the constructor asks the registry for a
        // PlainController. The get() below must find that same object.
        auto& aware = registry.get<RegistryAwareController>();
        QCOMPARE(&aware.plain, &registry.get<PlainController>());
        QCOMPARE(&registry.get<RegistryAwareController>(), &aware);
        QCOMPARE(PlainController::created, 1);
    }

    // The progress bar follows the flows waiting: on with the first Busy, off with the last.
    // A Busy still held by a callback queued when the program ends outlives the controller and
    // then does nothing (it crashed the program on exit).
    void busyFlowsDriveTheProgressFlag() {
        // Held by pointer so that the test can destroy the registry, and the controller in it,
        // before the last Busy.
        auto registry = std::make_unique<ControllerRegistry>();
        AppController& app = registry->get<AppController>();
        QSignalSpy notified(&app, &Observable::changed);
        auto first = std::make_unique<AppController::Busy>(app);
        auto second = std::make_unique<AppController::Busy>(app);
        QVERIFY(app.loading());
        first.reset();
        QVERIFY(app.loading());
        second.reset();
        QVERIFY(!app.loading());
        // Four steps, two signals: the first Busy to come and the last to go. The second arrival
        // and the first departure leave the flag as it was.
        QCOMPARE(notified.count(), 2);

        auto late = std::make_unique<AppController::Busy>(app);
        // The controller dies here while a Busy made from it is still alive. From this line on the
        // reference `app` dangles and must not be used.
        registry.reset();
        late.reset();
    }
};

KORVELL_GUILESS_TEST_MAIN(BuildingBlocksTest)
#include "tst_building_blocks.moc"
