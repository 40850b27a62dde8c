/*
 * Checks how the VAT table held by a controller reacts to a fetch, with a fake back office
 * supplying the answers. Before each test, a new registry is built on that back office's
 * environment and its table is seeded with one known row, so a replaced table can be told from an
 * untouched one. The console recorder spans the whole run and is emptied before each test.
 */
#include "controllers/vat_controller.h"
#include "core/controller_registry.h"
#include "support/console_recorder.h"
#include "support/fake_back_office.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QTest>

namespace {

const Vat kPreviousVat{QStringLiteral("19.6"), QStringLiteral("7")};

} // namespace

class VatControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBackOffice> backOffice;
    std::unique_ptr<ControllerRegistry> registry;

    // Console lines written while a test runs: a failed fetch shows nothing else.
    std::unique_ptr<ConsoleRecorder> console;

    VatController& vats() { return registry->get<VatController>(); }

    // Exactly one matching line is required: zero means the failure is still pending, and two
    // would mean it was reported twice.
    bool failureReported() const {
        return console->lines().filter(QStringLiteral("Table des TVA non chargée")).size() == 1;
    }

private Q_SLOTS:
    void initTestCase() {
        TestEnv::isolateKeyValueStore();
        console = std::make_unique<ConsoleRecorder>();
    }
    void cleanupTestCase() { console.reset(); }
    void init() {
        backOffice = std::make_unique<FakeBackOffice>();
        registry = std::make_unique<ControllerRegistry>(backOffice->env());
        vats().setVats({kPreviousVat});
        console->clear();
    }
    void cleanup() {
        // The registry was built from the back office's environment, so it goes first.
        registry.reset();
        backOffice.reset();
    }

    void populateVatsReplacesTheTable() {
        backOffice->answer("GET", "/api/vats", 200,
                           R"([{"rate": "20.00", "code": "1"}, {"rate": "5.50", "code": "2"}])");
        QObject context;
        vats().populateVats(&context);
        // Waits by running the event loop until the seeded single row has become two; the indexes
        // below rely on this size.
        QTRY_COMPARE(vats().vats().size(), std::size_t(2));
        QCOMPARE(vats().vats()[0].rate, QStringLiteral("20.00"));
        QCOMPARE(vats().vats()[0].code, QStringLiteral("1"));
        QCOMPARE(vats().vats()[1].rate, QStringLiteral("5.50"));
        QCOMPARE(vats().vats()[1].code, QStringLiteral("2"));
        QCOMPARE(backOffice->requestsTo("GET", "/api/vats").size(), 1);
    }

    void aFailedFetchLeavesTheTable_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"detail": "Base indisponible"})");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>proxy</html>");
        QTest::newRow("rate as a number") << 200 << QByteArray(R"([{"rate": 20, "code": "1"}])");
    }
    void aFailedFetchLeavesTheTable() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        backOffice->answer("GET", "/api/vats", status, body);
        QObject context;
        vats().populateVats(&context);
        // The table must stay as it was, so its size cannot signal the end of the fetch: it is 1
        // before the answer too. The console line is what to wait for.
        QTRY_VERIFY(failureReported());
        QCOMPARE(vats().vats().size(), std::size_t(1));
        QCOMPARE(vats().vats()[0].rate, kPreviousVat.rate);
    }

    // Nothing outlives a registry: the next one starts with the empty table of start-up.
    void aFreshRegistryStartsWithoutTable() {
        // Shares the environment with the registry from init(), whose table holds one row, so an
        // empty table here shows that rows belong to a registry.
        ControllerRegistry fresh(backOffice->env());
        QVERIFY(fresh.get<VatController>().vats().empty());
    }
};

KORVELL_GUILESS_TEST_MAIN(VatControllerTest)
#include "tst_vat_controller.moc"
