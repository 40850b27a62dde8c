#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/env.h"
#include "core/key_value_store.h"
#include "core/observable_value.h"
#include "core/text_buffer.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
class PlainController : public QObject {
public:
    static inline int created = 0;
    PlainController() { ++created; }
};
class RegistryAwareController : public QObject {
public:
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
        const AppError error = hasMessage ? AppError(QStringLiteral("Reconnectez-vous")) : AppError();
        QCOMPARE(error.toString(), expected);
    }

    void observableValueNotifiesOnlyOnDifferentValue() {
        ObservableValue<int> value(1);
        QSignalSpy spy(&value, &Observable::changed);
        value.setValue(1);
        QCOMPARE(spy.count(), 0);
        value.setValue(2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(value.value(), 2);
    }

    void textBufferSignalsOnlyChanges() {
        TextBuffer buffer(QStringLiteral("1"));
        QSignalSpy spy(&buffer, &TextBuffer::textChanged);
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

    void envLoadFailures() {
        Env::reset();
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(AppError, Env::load(dir.filePath(QStringLiteral("missing.env"))));
        QFile empty(dir.filePath(QStringLiteral("empty.env")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY_THROWS_EXCEPTION(AppError, Env::load(empty.fileName()));
        QVERIFY(!Env::isLoaded());
    }

    void keyValueStoreIsPrivateAndPersistent() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sub/session.json"));
        {
            KeyValueStore store(path);
            store.setValue(QStringLiteral("token"), QStringLiteral("secret"));
        }
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        KeyValueStore reopened(path);
        QCOMPARE(reopened.value(QStringLiteral("token")), QStringLiteral("secret"));
        reopened.clear();
        QCOMPARE(KeyValueStore(path).value(QStringLiteral("token")), std::nullopt);
    }

    void registryCreatesLazilyOnceEach() {
        PlainController::created = 0;
        ControllerRegistry registry;
        QVERIFY(!registry.has<PlainController>());
        QCOMPARE(PlainController::created, 0);
        auto& aware = registry.get<RegistryAwareController>();
        QCOMPARE(&aware.plain, &registry.get<PlainController>());
        QCOMPARE(&registry.get<RegistryAwareController>(), &aware);
        QCOMPARE(PlainController::created, 1);
    }
};

QTEST_GUILESS_MAIN(BuildingBlocksTest)
#include "tst_building_blocks.moc"
