/*
 * Exercises the VAT table behind the static functions of a service, from fetch to reset. The table
 * and the environment belong to no test object, so each test loads and seeds them beforehand and
 * resets them afterwards. Failures are observed through a Qt message handler that stays installed
 * for the whole run and collects console lines.
 */
#include "core/env.h"
#include "services/vat_service.h"
#include "support/fake_back_office.h"
#include "support/test_env.h"

#include <QTest>

namespace {

// Console lines written while a test runs: a failed fetch shows nothing else.
QStringList consoleLines;
QtMessageHandler previousHandler = nullptr;

// Passes each message on after storing it, so the test log still shows it.
void recordConsoleLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    consoleLines.append(message);
    previousHandler(type, context, message);
}

const Vat kPreviousVat{QStringLiteral("19.6"), QStringLiteral("7")};

} // namespace

class VatServiceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBackOffice> backOffice;

    bool failureReported() const {
        return consoleLines.filter(QStringLiteral("Table des TVA non chargée")).size() == 1;
    }

private Q_SLOTS:
    void initTestCase() {
        TestEnv::isolateKeyValueStore();
        previousHandler = qInstallMessageHandler(recordConsoleLine);
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void init() {
        backOffice = std::make_unique<FakeBackOffice>();
        backOffice->loadEnv();
        VatService::setVats({kPreviousVat});
        // Cleared last, so that lines written during the setup above do not count in
        // failureReported().
        consoleLines.clear();
    }
    void cleanup() {
        backOffice.reset();
        VatService::reset();
        Env::reset();
    }

    void populateVatsReplacesTheTable() {
        backOffice->answer("GET", "/api/vats", 200,
                           R"([{"rate": "20.00", "code": "1"}, {"rate": "5.50", "code": "2"}])");
        QObject context;
        VatService::populateVats(&context);
        QTRY_COMPARE(VatService::vats().size(), std::size_t(2));
        QCOMPARE(VatService::vats()[0].rate, QStringLiteral("20.00"));
        QCOMPARE(VatService::vats()[0].code, QStringLiteral("1"));
        QCOMPARE(VatService::vats()[1].rate, QStringLiteral("5.50"));
        QCOMPARE(VatService::vats()[1].code, QStringLiteral("2"));
        QCOMPARE(backOffice->requestsTo("GET", "/api/vats").size(), 1);
    }

    void aFailedFetchLeavesTheTable_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Three ways to fail: an HTTP error status, a 200 whose body does not parse, and valid
        // JSON where the rate is a number instead of a string.
        QTest::newRow("server error") << 500 << QByteArray(R"({"detail": "Base indisponible"})");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>proxy</html>");
        QTest::newRow("rate as a number") << 200 << QByteArray(R"([{"rate": 20, "code": "1"}])");
    }
    void aFailedFetchLeavesTheTable() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        backOffice->answer("GET", "/api/vats", status, body);
        QObject context;
        VatService::populateVats(&context);
        // Checking the table first would prove nothing, since it also holds one row before the
        // answer arrives.
        QTRY_VERIFY(failureReported());
        QCOMPARE(VatService::vats().size(), std::size_t(1));
        QCOMPARE(VatService::vats()[0].rate, kPreviousVat.rate);
    }

    void withoutEnvironmentNothingIsFetched() {
        // Undoes the loadEnv() of init(), while the seeded row stays in the table.
        Env::reset();
        QObject context;
        VatService::populateVats(&context);
        // No waiting here, unlike the failed fetches above: the report must already be written
        // when populateVats() returns.
        QVERIFY(failureReported());
        QCOMPARE(VatService::vats().size(), std::size_t(1));
        QVERIFY(backOffice->requests().isEmpty());
    }

    void resetEmptiesTheTable() {
        // init() has put one row in the table, so finding it empty is the effect of this call.
        VatService::reset();
        QVERIFY(VatService::vats().empty());
    }
};

QTEST_GUILESS_MAIN(VatServiceTest)
#include "tst_vat_service.moc"
