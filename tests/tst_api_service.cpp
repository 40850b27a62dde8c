/*
 * Drives ApiService over local HTTP and checks both directions: the method, path, headers, body
 * and key it sends, and the result or error text each kind of answer or failure turns into.
 * operations() describes the calls by name, and run() starts one and turns the event loop until a
 * callback has filled an Outcome. Ordinary answers come from one FakeBackOffice shared by the
 * tests, broken or late ones from a HostileServer made inside a test and reached through
 * useServer(). Each test begins with an emptied store and a new registry. A few tests call the
 * JSON reader or the address check directly.
 */
#include "api/api_service.h"
#include "controllers/token_controller.h"
#include "core/controller_registry.h"
#include "core/env.h"
#include "core/key_value_store.h"
#include "models/article.h"
#include "models/cash_register.h"
#include "models/cash_register_line.h"
#include "models/client.h"
#include "models/cost.h"
#include "models/invoice.h"
#include "models/invoice_pending.h"
#include "models/order.h"
#include "models/order_dto.h"
#include "models/payment.h"
#include "models/payment_dto.h"
#include "models/payment_type.h"
#include "models/vat.h"
#include "api/back_office_url.h"
#include "api/http_transport.h"
#include "api/json_answer.h"
#include "support/console_recorder.h"
#include "support/fake_back_office.h"
#include "support/hostile_server.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QUuid>
#include <map>

using namespace std::chrono_literals;

// Lets a Behaviour be stored in a QVariant, which the `behaviour` column of hostileAnswers_data()
// and its QFETCH rely on. The macro has to stand at global scope, hence its place before the
// unnamed namespace.
Q_DECLARE_METATYPE(HostileServer::Behaviour)

namespace {
// It has a `message` and no `detail`. A call that looks for the expiry text answers with
// "Reconnectez-vous"; newPayment and login find no detail to show and report a bare "Exception".
const QString expiredBody = QStringLiteral(R"({"message": "Token : Expired token"})");
// The accent is deliberate content: é is one byte in Latin-1 and two in UTF-8, so a wrong decoding
// shows in the name. The text is 64 characters, 65 bytes in UTF-8.
const QString clientAnswerText =
    QStringLiteral(R"({"id": 7, "code": "C7", "name": "Café du Nord", "city": "Lille"})");

// The error of an answer that is not JSON, or too deep, as the cashier sees it.
QString unreadableError(int status) {
    // The status is the only part that varies. Why the answer could not be read is not in this
    // text; it goes to the console, which unreadableAnswersAreToldInFrench() checks.
    return QStringLiteral("Exception: Réponse du serveur illisible (HTTP %1)").arg(status);
}

// A depth of 2 gives "[[]]". The tests use 64, the deepest answer that is still read, and 65, the
// first one refused.
QByteArray nestedLists(int depth) {
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// The comma goes before each record but the first, so 0 gives "[]". Each record takes 65 bytes: 10
// records make 661 bytes, 15000 make 990,001 and 20000 make 1,320,001, which is how tests choose
// between a small and a large answer.
QByteArray clientList(int count) {
    QByteArray clients = "[";
    for (int i = 0; i < count; ++i)
        clients += (i ? "," : "") + clientAnswerText.toUtf8();
    return clients + "]";
}

// What an operation delivered: a short summary of its result, or the text form of its error.
struct Outcome {
    // Both members stay empty when no callback came in time. A comparison with an expected text
    // then fails by itself, but a test that dereferences one of them must check it first.
    std::optional<QString> result;
    std::optional<QString> error;
    bool finished() const { return result || error; }
};

using Summary = std::function<void(QString)>;
// Starts one operation and reports its result as a summary; the key is used by the operations
// that change data.
using Start = std::function<void(const ApiService&, QObject*, const SubmissionKey&, Summary, ApiFailure)>;

// `done` is captured by value because the callback runs long after this function has returned.
// Only the number of records is kept, so a test on their content needs a callback of its own, as
// answerDecodedWithItsCharset() has.
template <typename T> ApiDone<std::vector<T>> listSummary(Summary done) {
    return [done](std::vector<T> list) { done(QStringLiteral("list of %1").arg(list.size())); };
}

// An absent record is a result, not an error: a 404 on a client ends here as "absent" and the
// failure callback stays silent.
template <typename T> ApiDone<std::optional<T>> optionalSummary(Summary done) {
    return
        [done](std::optional<T> value) { done(value ? QStringLiteral("record") : QStringLiteral("absent")); };
}

template <typename T> ApiDone<T> recordSummary(Summary done) {
    return [done](T) { done(QStringLiteral("record")); };
}

// `method` and `path` have two uses: they tell the fake server which request to answer, and they
// are what a hostile server's recorded request is compared with. The path is without its query.
struct Operation {
    QByteArray method;
    QString path;
    Start start;
};

// Built on first use and constant afterwards, so tests can share it without affecting each other.
// The ids inside the paths are those the lambdas pass, and must change together with them. Names
// are looked up with at(), so a misspelt operation in a data row throws instead of quietly testing
// nothing.
const std::map<QString, Operation>& operations() {
    static const std::map<QString, Operation> table = {
        {"login",
         {"POST", "/api/user/login/cashier",
          [](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
              api.login(
                  c, "caisse", "secret", [d] { d("done"); }, f);
          }}},
        {"getClient",
         {"GET", "/api/clients/7",
          [](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
              api.getClient(c, 7, optionalSummary<Client>(d), f);
          }}},
        {"getClients",
         {"GET", "/api/clients",
          [](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
              // The search text travels in the query, so the path of this entry stays the bare
              // "/api/clients".
              api.getClients(c, "caf", listSummary<Client>(d), f);
          }}},
        {"getVats",
         {"GET", "/api/vats",
          [](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
              api.getVats(c, listSummary<Vat>(d), f);
          }}},
        {"getOrdersAndPendingsGroupedByClient",
         {"GET", "/api/orders/clients",
          [](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
              // An empty search text: the request then goes out without a query, as
              // groupedOrdersQuery() checks.
              api.getOrdersAndPendingsGroupedByClient(c, "", listSummary<Client>(d), f);
          }}},
        {"invoicePendingById",
         {"GET", "/api/invoices-pending/3",
          [](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
              api.invoicePendingById(c, 3, recordSummary<InvoicePending>(d), f);
          }}},
        {"invoicePendingFromOrder",
         {"POST", "/api/invoices-pending/create-from-order/4",
          [](const ApiService& api, QObject* c, const SubmissionKey& k, Summary d, ApiFailure f) {
              api.invoicePendingFromOrder(c, 4, k, recordSummary<InvoicePending>(d), f);
          }}},
        {"newPayment",
         {"POST", "/api/payment",
          [](const ApiService& api, QObject* c, const SubmissionKey& k, Summary d, ApiFailure f) {
              // The record is gone when this lambda returns, while the answer is still awaited, so
              // the service cannot keep a reference to it. The same holds for the two order
              // operations below.
              PaymentDTO dto;
              dto.clientId = 7;
              dto.addLine(1, "12.50", 9);
              api.newPayment(c, dto, k, recordSummary<Payment>(d), f);
          }}},
        {"createInvoicePending",
         {"POST", "/api/invoices-pending/",
          [](const ApiService& api, QObject* c, const SubmissionKey& k, Summary d, ApiFailure f) {
              OrderDTO dto;
              dto.clientId = 7;
              dto.items.push_back({12, 1, 2.5});
              api.createInvoicePending(c, dto, k, recordSummary<InvoicePending>(d), f);
          }}},
        {"updateInvoicePending",
         {"PUT", "/api/invoices-pending/3",
          [](const ApiService& api, QObject* c, const SubmissionKey& k, Summary d, ApiFailure f) {
              OrderDTO dto;
              dto.clientId = 7;
              dto.items.push_back({12, 1, 2.5});
              api.updateInvoicePending(c, dto, 3, k, recordSummary<InvoicePending>(d), f);
          }}},
        {"invoiceFromInvoicePending",
         {"POST", "/api/invoice/frominvoicepending/3",
          [](const ApiService& api, QObject* c, const SubmissionKey& k, Summary d, ApiFailure f) {
              api.invoiceFromInvoicePending(c, 3, k, recordSummary<Invoice>(d), f);
          }}},
        {"downloadPdf",
         {"GET", "/api/invoice/download/5",
          [](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
              // The bytes are not looked at: this call succeeds with whatever body arrives, an
              // error page included.
              api.downloadPdf(c, 5, [d](const QByteArray&) { d("bytes"); }, f);
          }}},
        {"getCashRegister",
         {"GET", "/api/cash-register/1",
          [](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
              // The call takes no register id, yet the path it is expected to use ends in 1.
              api.getCashRegister(c, recordSummary<CashRegister>(d), f);
          }}},
        {"updateCosts",
         {"PUT", "/api/costs",
          [](const ApiService& api, QObject* c, const SubmissionKey& k, Summary d, ApiFailure f) {
              // An empty list is enough for the rules on statuses and keys. The body made from
              // real costs has its own test, updateCostsSendsTheCostsAsAnArray().
              api.updateCosts(
                  c, {}, k, [d] { d("done"); }, f);
          }}},
    };
    return table;
}
} // namespace

// The fake server lives as long as this object, its parent, and serves test after test; the
// registry, and with it every service under test, lasts for one test at most. A test that holds
// answers back on the shared server therefore releases them before it ends.
class ApiServiceTest : public QObject {
    Q_OBJECT

    FakeBackOffice* m_server = nullptr;
    // useServer() replaces it in the middle of a test and destroys the old one. References to
    // services taken before that call dangle, and settings such as timeouts made on the old
    // services are lost, so both come after it.
    std::unique_ptr<ControllerRegistry> m_registry;

    // These accessors ask the registry again on each call, so after useServer() they give the
    // services of the new registry.
    KeyValueStore& store() { return m_registry->get<KeyValueStore>(); }
    TokenController& tokens() { return m_registry->get<TokenController>(); }
    ApiService& api() { return m_registry->get<ApiService>(); }
    HttpTransport& transport() { return m_registry->get<HttpTransport>(); }
    // The requests of this test go to another server, through a fresh registry.
    void useServer(Env env) { m_registry = std::make_unique<ControllerRegistry>(std::move(env)); }

    // Runs the operation on a context of its own and waits for one of its callbacks.
    Outcome run(const Start& start, const SubmissionKey& key = SubmissionKey()) { return run(start, api(), key); }
    // `context` is declared after `outcome` and so destroyed before it. When the wait gives up,
    // the pending call loses its context first, and a late callback cannot write into an Outcome
    // that no longer exists. The service is a parameter so that a test can use one from a registry
    // other than m_registry.
    Outcome run(const Start& start, const ApiService& api, const SubmissionKey& key = SubmissionKey()) {
        Outcome outcome;
        QObject context;
        start(
            api, &context, key, [&](QString summary) { outcome.result = summary; },
            [&](const AppError& error) { outcome.error = error.toString(); });
        // The wait ends as soon as a callback has run; 20 s is only the ceiling, far above the
        // clocks of at most 3 s that tests set. When it is reached, the unfinished Outcome goes
        // back to the test, whose checks then fail.
        if (!QTest::qWaitFor([&] { return outcome.finished(); }, 20000))
            qWarning("no answer within 20 s");
        return outcome;
    }

    // The default argument makes a fresh key for each call. A test about retries has to pass the
    // same key object each time.
    Outcome run(const QString& operation, const SubmissionKey& key = SubmissionKey()) {
        return run(operations().at(operation).start, key);
    }

    // Kept by hand: an operation that takes a SubmissionKey belongs both here and in operations().
    // Login is a POST too but takes no key, and a cut during it is reported as an unreachable
    // server, not as an unknown outcome.
    static QStringList operationsThatChangeData() {
        return {"newPayment",  "createInvoicePending", "updateInvoicePending", "invoiceFromInvoicePending",
                "updateCosts", "invoicePendingFromOrder"};
    }

private Q_SLOTS:
    // The store is moved to the test location before the server or any registry exists, so nothing
    // can open the real one first.
    void initTestCase() {
        TestEnv::isolateKeyValueStore();
        m_server = new FakeBackOffice(this);
    }

    // The store is emptied before the registry is made, so that its services cannot start with a
    // token saved by the test before. Clearing the recorded requests matters to tests that count
    // them or expect none.
    void init() {
        m_server->clearRequests();
        TestEnv::isolateKeyValueStore();
        m_registry = std::make_unique<ControllerRegistry>(m_server->env());
    }

    // Ends the test's services now, before the next init() removes the store's file and while the
    // server they talk to still exists.
    void cleanup() { m_registry.reset(); }

    // Every rule of the catalogue, a 401 with and without the expiry message, with a session
    // open beforehand to see whether it was ended (token cleared, store emptied).
    void statusRules_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // A result summary or the error's text form; with a final "*", the start of it.
        QTest::addColumn<QString>("expected");
        // Compared with the token in memory and with the one in the store, so a row passes only if
        // the two agree.
        QTest::addColumn<bool>("sessionEnded");

        const QString list = QStringLiteral("Exception: Erreur de type : une liste JSON était attendue");
        // The final "*" makes this a prefix: what follows "Erreur de type" depends on the record's
        // reader and is not fixed here.
        const QString typeError = QStringLiteral("Exception: Erreur de type*");
        // Rule failFrom500AbsentOn404
        QTest::newRow("A404 200 record") << "getClient" << 200 << clientAnswerText << "record" << false;
        // The detail is ignored: under this rule a 404 means that there is no such client, which
        // is an answer and not a failure.
        QTest::newRow("A404 404 absent") << "getClient" << 404 << R"({"detail": "Client introuvable"})"
                                         << "absent" << false;
        QTest::newRow("A404 500 detail") << "getClient" << 500 << R"({"detail": "Base indisponible"})"
                                         << "Exception: Base indisponible" << false;
        QTest::newRow("A404 401 expired clears")
            << "getClient" << 401 << expiredBody << "Exception: Reconnectez-vous" << true;
        // A 401 without the expiry text still ends the session, but the rule does not turn it into
        // an error. The body is read as a client, lacks the members of one, and so the cashier
        // sees a type error.
        QTest::newRow("A404 401 other reads record")
            << "getClient" << 401 << R"({"detail": "Non autorisé"})" << typeError << true;
        // Rule failFrom500
        QTest::newRow("A 200 list") << "getClients" << 200 << "[" + clientAnswerText + "]"
                                    << "list of 1" << false;
        // Under this rule a status below 500 does not fail by itself. The body is read as usual,
        // and the object is refused only because a list was expected; with "[]" as its body, the
        // 400 of the next row succeeds.
        QTest::newRow("A 404 reads list") << "getClients" << 404 << R"({"detail": "x"})" << list << false;
        QTest::newRow("A 400 list is a result") << "getClients" << 400 << "[]"
                                                << "list of 0" << false;
        // Without a `detail` there is nothing to add, so the error's text is the bare "Exception"
        // with no colon.
        QTest::newRow("A 500 no detail") << "getClients" << 503 << "{}"
                                         << "Exception" << false;
        QTest::newRow("A 401 other reads list")
            << "getClients" << 401 << R"({"detail": "x"})" << list << true;
        QTest::newRow("A 401 expired record")
            << "getCashRegister" << 401 << expiredBody << "Exception: Reconnectez-vous" << true;
        QTest::newRow("A 500 detail record") << "getCashRegister" << 500 << R"({"detail": "Caisse fermée"})"
                                             << "Exception: Caisse fermée" << false;
        QTest::newRow("A 401 expired grouped orders")
            << "getOrdersAndPendingsGroupedByClient" << 401 << expiredBody << "Exception: Reconnectez-vous"
            << true;
        QTest::newRow("A 401 other grouped orders")
            << "getOrdersAndPendingsGroupedByClient" << 401 << R"({"detail": "x"})" << list << true;
        QTest::newRow("A 200 grouped orders") << "getOrdersAndPendingsGroupedByClient" << 200 << "[]"
                                  << "list of 0" << false;
        // Rule failFrom400
        QTest::newRow("B 200") << "getVats" << 200 << R"([{"rate": "20.0", "code": "1"}])"
                               << "list of 1" << false;
        QTest::newRow("B 401 expired clears")
            << "getVats" << 401 << expiredBody << "Exception: Reconnectez-vous" << true;
        // The contrast with the previous rule: from 400 up the detail itself becomes the error,
        // although the session ends just the same.
        QTest::newRow("B 401 other detail") << "getVats" << 401 << R"({"detail": "Session invalide"})"
                                            << "Exception: Session invalide" << true;
        QTest::newRow("B 404 detail") << "getVats" << 404 << R"({"detail": "Introuvable"})"
                                      << "Exception: Introuvable" << false;
        // This operation delivers no record, so the content of a successful body does not matter,
        // as long as it is JSON.
        QTest::newRow("B nothing 200") << "updateCosts" << 200 << "[]"
                                       << "done" << false;
        // A detail that is not text is shown as its JSON, here a list with one element, brackets
        // and quotes included.
        QTest::newRow("B nothing 422") << "updateCosts" << 422 << R"({"detail": ["code"]})"
                                       << R"(Exception: ["code"])" << false;
        QTest::newRow("B by id 401 expired")
            << "invoicePendingById" << 401 << expiredBody << "Exception: Reconnectez-vous" << true;
        QTest::newRow("B from order 401 expired")
            << "invoicePendingFromOrder" << 401 << expiredBody << "Exception: Reconnectez-vous" << true;
        QTest::newRow("B by id 401 other") << "invoicePendingById" << 401 << R"({"detail": "Refusé"})"
                                               << "Exception: Refusé" << true;
        QTest::newRow("B save 422 detail")
            << "createInvoicePending" << 422 << R"({"detail": "Clé déjà servie"})" << "Exception: Clé déjà servie"
            << false;
        QTest::newRow("B save update 400 detail")
            << "updateInvoicePending" << 400 << R"({"detail": "Facture close"})" << "Exception: Facture close"
            << false;
        QTest::newRow("B from order 400 detail")
            << "invoicePendingFromOrder" << 400 << R"({"detail": "Commande déjà facturée"})"
            << "Exception: Commande déjà facturée" << false;
        // Rule failFrom400KeepingSession
        QTest::newRow("D 401 expired is a plain error")
            << "newPayment" << 401 << expiredBody << "Exception" << false;
        QTest::newRow("D 400 detail") << "newPayment" << 400 << R"({"detail": "Montant invalide"})"
                                      << "Exception: Montant invalide" << false;
        // A refused login is not an expired session: the token held before is kept, and the expiry
        // message is not translated into "Reconnectez-vous".
        QTest::newRow("D login 401 expired") << "login" << 401 << expiredBody << "Exception" << false;
        // Decoding comes before every rule.
        QTest::newRow("not JSON 500") << "getClient" << 500 << "<html>Erreur</html>" << unreadableError(500) << false;
        // The status alone would end the session, but this body fails to decode first, so the rule
        // is not reached and the token stays.
        QTest::newRow("not JSON 401 keeps session")
            << "getClient" << 401 << "Unauthorized" << unreadableError(401) << false;
        // Even a 200 needs a body: empty text is not JSON.
        QTest::newRow("not JSON 200") << "getVats" << 200 << "" << unreadableError(200) << false;
    }
    // Scripts the operation's own method and path, opens a session, runs the operation once and
    // then compares the text and the fate of the session. A row therefore covers the whole way
    // from the status to what the cashier reads.
    void statusRules() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QFETCH(bool, sessionEnded);
        const Operation& op = operations().at(operation);
        m_server->answer(op.method, op.path, status, body.toUtf8());
        // Puts the token in memory and in the store. Without it the two checks at the end could
        // not tell a session that was ended from one that never existed.
        tokens().setToken("old-token");

        const Outcome outcome = run(operation);

        QVERIFY(outcome.finished());
        // Dereferencing the error is sound because the line above has established that one of the
        // two is set.
        const QString actual = outcome.result ? *outcome.result : *outcome.error;
        // chopped(1) takes the "*" off before the comparison; the other rows must match to the
        // last character.
        if (expected.endsWith(u'*'))
            QVERIFY2(actual.startsWith(expected.chopped(1)), qPrintable(actual));
        else
            QCOMPARE(actual, expected);
        QCOMPARE(!tokens().token().has_value(), sessionEnded);
        QCOMPARE(!store().value("token").has_value(), sessionEnded);
    }

    void headersInOrderWithBearerToken() {
        tokens().setToken("tok-42");
        m_server->answer("GET", "/api/vats", 200, "[]");

        QCOMPARE(run("getVats").result, "list of 0");

        const RecordedRequest& request = m_server->lastRequest();
        QCOMPARE(request.header("Content-Type"), "application/json");
        QCOMPARE(request.header("Accept"), "application/json");
        QCOMPARE(request.header("Authorization"), "Bearer tok-42");
        // headerIndex() gives places in the request as it was received, so these two lines check
        // the order in which the headers were sent, which their values alone would not show.
        QVERIFY(request.headerIndex("Content-Type") < request.headerIndex("Accept"));
        QVERIFY(request.headerIndex("Accept") < request.headerIndex("Authorization"));
    }

    // The HTTP server trims header values, so the blank after "Bearer" is looked for in the
    // bytes on the wire.
    void bearerAloneWithoutToken() {
        QTcpServer raw;
        QVERIFY(raw.listen(QHostAddress::LocalHost));
        QByteArray head;
        // The request may arrive in several pieces, so they are gathered in `head` and the answer
        // is written once the blank line that ends the headers is there. Content-Length is 2, the
        // size of "[]", which tells the client that the answer is complete.
        connect(&raw, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* socket = raw.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&head, socket] {
                head += socket->readAll();
                if (head.contains("\r\n\r\n"))
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n[]");
            });
        });
        // A second registry beside m_registry, aimed at the raw server. It is declared after
        // `raw`, so it goes first, while the socket's server still exists.
        ControllerRegistry rawRegistry(
            Env::fromText(QStringLiteral("APP_FACTURATION_URL=http://127.0.0.1:%1").arg(raw.serverPort())));
        // A token left in the store by an earlier run is not sent.
        rawRegistry.get<KeyValueStore>().setValue(TokenController::storeKey, "jeton-d-hier");

        QCOMPARE(run(operations().at("getVats").start, rawRegistry.get<ApiService>()).result, "list of 0");

        // The line breaks on both sides are part of the search: they prove that the header is a
        // whole line and that nothing but the blank follows "Bearer".
        QVERIFY2(head.contains("\r\nAuthorization: Bearer \r\n"), head.constData());
    }

    void bodyIsUtf8Json() {
        // The call is meant to fail: only the request is examined, and a 500 with a detail spares
        // the test a full pending invoice as the answer.
        m_server->answer("POST", "/api/invoices-pending/", 500, R"({"detail": "x"})");
        OrderDTO dto;
        dto.clientId = 7;
        dto.comment = QStringLiteral("Livré à Noël");
        dto.dueDate = QStringLiteral("31/12/2024");
        dto.items.push_back({12, 3, 4.5});

        run([&](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
            api.createInvoicePending(c, dto, SubmissionKey(), recordSummary<InvoicePending>(d), f);
        });

        const RecordedRequest& request = m_server->lastRequest();
        QCOMPARE(request.header("Content-Type"), "application/json; charset=utf-8");
        // Byte for byte what the record itself writes, so the service may not reformat or reorder
        // it on the way.
        QCOMPARE(request.body, QByteArray::fromStdString(dto.toJson().dump()));
        QVERIFY(request.body.contains("Livr\xC3\xA9 \xC3\xA0 No\xC3\xABl"));
    }

    void updateCostsSendsTheCostsAsAnArray() {
        m_server->answer("PUT", "/api/costs", 200, "{}");
        std::vector<Cost> costs;
        costs.emplace_back(QStringLiteral("C1"), QStringLiteral("Café"), QStringLiteral("P1"),
                           QStringLiteral("2.50"), QStringLiteral("20.0"), QStringLiteral("0.42"));
        // A cost without any value is sent like the others: two costs in, two elements out, in the
        // same order.
        costs.emplace_back();

        run([&](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
            api.updateCosts(
                c, costs, SubmissionKey(), [d] { d("done"); }, f);
        });

        const Json expected = Json::array({costs[0].toJson(), costs[1].toJson()});
        QCOMPARE(m_server->lastRequest().body, QByteArray::fromStdString(expected.dump()));
    }

    // Accents arrive intact whether the answer names its character set or not.
    void answerDecodedWithItsCharset_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("bytes");
        const QString body = "[" + clientAnswerText + "]";
        // Two rows send the same UTF-8 bytes, once without a character set and once with its name
        // in quotes; the Latin-1 row sends é as the single byte E9, which is not valid UTF-8 at
        // that place.
        QTest::newRow("no charset means UTF-8") << QByteArray("application/json") << body.toUtf8();
        QTest::newRow("latin1 named")
            << QByteArray("application/json; charset=ISO-8859-1") << body.toLatin1();
        QTest::newRow("quoted utf-8 named")
            << QByteArray("application/json; charset=\"utf-8\"") << body.toUtf8();
    }
    void answerDecodedWithItsCharset() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, bytes);
        m_server->answer("GET", "/api/clients", 200, bytes, contentType);
        QString name;
        run([&](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
            api.getClients(
                c, "caf",
                [&name, d](std::vector<Client> clients) {
                    // The name is copied out here because the list goes away with the callback. If
                    // the call fails, `name` stays empty and the comparison below reports it.
                    name = clients.at(0).name;
                    d("read");
                },
                f);
        });
        QCOMPARE(name, QStringLiteral("Café du Nord"));
    }

    // A search text or scanned code never changes the path or adds a parameter.
    void textsArePercentEncoded() {
        // Holds the characters that mean something in an address: in the path "/" must become %2F,
        // "?" %3F, "=" %3D, "&" %26, the blank %20, "#" %23, é %C3%A9 and "%" itself %25. One left
        // as it is would end the path, start a query or be decoded as something else.
        const QString tricky = QStringLiteral("a/b?x=1&y #é%");
        run([&](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
            api.getArticleByEan(c, tricky, optionalSummary<Article>(d), f);
        });
        QCOMPARE(m_server->lastRequest().path, "/api/articles/scan/a%2Fb%3Fx%3D1%26y%20%23%C3%A9%25");
        QVERIFY(m_server->lastRequest().query.isEmpty());

        run([&](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
            api.getArticles(c, tricky, listSummary<Article>(d), f);
        });
        QCOMPARE(m_server->lastRequest().path, "/api/articles");
        // The recorded query is compared in decoded form: one parameter whose value is the
        // original text shows that neither "&" nor "=" split it.
        const QList<std::pair<QString, QString>> query{{"q", tricky}};
        QCOMPARE(m_server->lastRequest().query, query);
    }

    void groupedOrdersQuery_data() {
        QTest::addColumn<QString>("q");
        QTest::addColumn<int>("queryItems");
        // An empty text leaves the parameter out altogether instead of sending `q` with no value.
        QTest::newRow("empty: no query") << QString() << 0;
        QTest::newRow("text") << "dupont" << 1;
    }
    void groupedOrdersQuery() {
        QFETCH(QString, q);
        QFETCH(int, queryItems);
        m_server->answer("GET", "/api/orders/clients", 200, "[]");
        const Outcome outcome = run([&](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
            api.getOrdersAndPendingsGroupedByClient(c, q, listSummary<Client>(d), f);
        });
        QCOMPARE(outcome.result, "list of 0");
        QCOMPARE(m_server->lastRequest().path, "/api/orders/clients");
        QCOMPARE(m_server->lastRequest().query.size(), queryItems);
    }

    void loginStoresTheToken() {
        m_server->answer("POST", "/api/user/login/cashier", 200, R"({"token": "tok-1"})");
        // The spy is in place before the login, so that it counts the notification the new token
        // causes: one for one login.
        QSignalSpy notified(&tokens(), &Observable::changed);

        QCOMPARE(run("login").result, "done");

        const RecordedRequest& request = m_server->lastRequest();
        // No Authorization header at all, unlike the other calls, which send "Bearer" even when
        // there is no token.
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.header("Content-Type"), "application/json");
        QCOMPARE(request.header("Accept"), "application/json");
        // Compared as exact bytes, so the compact form and the order, username before password,
        // are part of the check.
        QCOMPARE(request.body, R"({"username":"caisse","password":"secret"})");
        QCOMPARE(store().value("token"), "tok-1");
        QCOMPARE(tokens().token(), "tok-1");
        QCOMPARE(notified.count(), 1);
    }

    // An accepted login whose answer has no `token` still counts as done, but it stores nothing
    // and notifies nobody. Code waiting for a session has to look at the token, not at the end of
    // the call.
    void loginWithoutTokenChangesNothing() {
        m_server->answer("POST", "/api/user/login/cashier", 200, R"({"user": "caisse"})");
        QSignalSpy notified(&tokens(), &Observable::changed);

        QCOMPARE(run("login").result, "done");

        QVERIFY(!store().value("token"));
        QVERIFY(!tokens().token());
        QCOMPARE(notified.count(), 0);
    }

    void loginRefused() {
        m_server->answer("POST", "/api/user/login/cashier", 400, R"({"detail": "Identifiants invalides"})");
        QCOMPARE(run("login").error, "Exception: Identifiants invalides");
        QVERIFY(!tokens().token());
    }

    void downloadPdfReturnsTheBytesWhateverTheStatus() {
        tokens().setToken("tok-9");
        // A 404 and an HTML body on purpose: the rules on statuses do not apply here, and whoever
        // asked for the PDF receives these bytes as a success.
        m_server->answer("GET", "/api/invoice/download/5", 404, "<html>introuvable</html>", "text/html");
        QByteArray bytes;
        const Outcome outcome = run([&](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
            api.downloadPdf(
                c, 5,
                [&bytes, d](QByteArray pdf) {
                    bytes = pdf;
                    d("bytes");
                },
                f);
        });
        QCOMPARE(outcome.result, "bytes");
        QCOMPARE(bytes, "<html>introuvable</html>");
        const RecordedRequest& request = m_server->lastRequest();
        QCOMPARE(request.header("Content-Type"), "application/pdf");
        QCOMPARE(request.header("Accept"), "application/pdf");
        QCOMPARE(request.header("Authorization"), "Bearer tok-9");
    }

    void unreachableServerReachesOnFailed() {
        // Listening first makes the system choose a free port; closing it leaves a port where
        // nobody answers, so the connection is refused at once instead of waiting for a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        ControllerRegistry closedRegistry(Env::fromText(QStringLiteral("APP_FACTURATION_URL=http://127.0.0.1:%1").arg(port)));

        const Outcome outcome = run(operations().at("getVats").start, closedRegistry.get<ApiService>());

        QVERIFY(outcome.error);
        // Only the start is compared, because the rest of the message comes from below and may
        // differ from one machine to another.
        QVERIFY2(outcome.error->startsWith("Exception: Impossible de joindre le serveur"),
                 qPrintable(*outcome.error));
    }

    void timeoutReachesOnFailed() {
        m_server->holdAnswers();
        // Short enough to keep the test quick: the server has the request but holds its answer, so
        // only this clock can end the call.
        api().setTimeout(200ms);

        const Outcome outcome = run("getVats");

        QCOMPARE(outcome.error, "Exception: Le serveur n'a pas répondu à temps");
        // The server is shared with the tests that follow, so the request it still holds is let go
        // here.
        m_server->releaseHeld();
    }

    // A second request is sent while the first still waits, and each gets its own answer.
    void heldAnswersAreSentOnRelease() {
        m_server->answer("GET", "/api/vats", 200, "[]");
        m_server->answer("GET", "/api/clients/7", 404, "{}");
        m_server->holdAnswers();
        QObject context;
        std::optional<QString> vats;
        std::optional<QString> client;
        ApiService& api = this->api();
        api.getVats(&context, listSummary<Vat>([&](QString s) { vats = s; }), [](const AppError&) {});
        api.getClient(&context, 7, optionalSummary<Client>([&](QString s) { client = s; }),
                      [](const AppError&) {});
        // Two held requests prove that the second one left without waiting for the first to be
        // answered. The check below then makes sure that neither callback ran early.
        QTRY_COMPARE(m_server->heldCount(), 2);
        QVERIFY(!vats && !client);

        // The answers differ in kind, a list and a 404, so one delivered to the wrong caller would
        // show in the texts below.
        m_server->releaseHeld();

        QTRY_COMPARE(vats, "list of 0");
        QTRY_COMPARE(client, "absent");
    }

    void destroyedContextRunsNothing() {
        m_server->answer("GET", "/api/vats", 200, "[]");
        m_server->holdAnswers();
        // Allocated by hand, because the test has to destroy it while the request is under way.
        auto* context = new QObject;
        bool ran = false;
        api().getVats(
            context, [&](std::vector<Vat>) { ran = true; }, [&](const AppError&) { ran = true; });
        // Waits until the request has reached the server. Deleting the context earlier would test
        // a call that was perhaps never sent.
        QTRY_COMPARE(m_server->heldCount(), 1);

        delete context;
        m_server->releaseHeld();

        // A later request on a live context completes; the dropped one stayed silent.
        QCOMPARE(run("getVats").result, "list of 0");
        QVERIFY(!ran);
    }

    // Exceptions of a record reader reach onFailed, for single records as for lists.
    void recordReaderErrorsReachOnFailed_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("body");
        // One way to fail per row: a client with its id alone, a list where a record is expected,
        // and a rate given as the number 20 where the other tests give text such as "20.0".
        QTest::newRow("record missing member") << "getClient"
                                               << R"({"id": 7})";
        QTest::newRow("record given a list") << "invoicePendingById"
                                             << "[]";
        QTest::newRow("list element of wrong kind") << "getVats"
                                                    << R"([{"rate": 20, "code": "1"}])";
    }
    void recordReaderErrorsReachOnFailed() {
        QFETCH(QString, operation);
        QFETCH(QString, body);
        const Operation& op = operations().at(operation);
        m_server->answer(op.method, op.path, 200, body.toUtf8());
        const Outcome outcome = run(operation);
        QVERIFY(outcome.error);
        QVERIFY2(outcome.error->startsWith("Exception: Erreur de type"), qPrintable(*outcome.error));
    }
    // The server takes the request, acts, and the connection is cut before its answer: the
    // request reached the server once, with its key, and the cashier learns that nobody knows
    // whether it was recorded.
    void changesAreSentAtMostOnce_data() {
        QTest::addColumn<QString>("operation");
        for (const QString& operation : operationsThatChangeData())
            QTest::newRow(qPrintable(operation)) << operation;
    }
    void changesAreSentAtMostOnce() {
        QFETCH(QString, operation);
        HostileServer server;
        useServer(server.env());
        // As a fallback it serves each request, so a second sending would be cut and recorded too,
        // and the count below would show it.
        server.setFallback(HostileServer::cut());

        const Outcome outcome = run(operation);

        QCOMPARE(outcome.error, "Exception: " + HttpTransport::unknownOutcomeText);
        // Exactly one: neither the service nor the HTTP layer under it may repeat a change, since
        // the server may have carried out the first.
        QCOMPARE(server.requests().size(), 1);
        const HostileServer::Request& request = server.requests().constFirst();
        QCOMPARE(request.method, operations().at(operation).method);
        QCOMPARE(QString::fromLatin1(request.path), operations().at(operation).path);
        // A missing or malformed key gives a null UUID, so this checks both that the header is
        // there and that it has the right form.
        QVERIFY(!QUuid::fromString(QLatin1String(request.header("Idempotency-Key"))).isNull());
    }

    // Only a request that may have reached the server leaves its outcome unknown.
    void failuresOfAChange_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("expected");
        // This error tells the cashier that the change may have been recorded. A cut reading or a
        // refused connection gets the other text, since nothing can have changed on the server.
        const QString unknown = "Exception: " + HttpTransport::unknownOutcomeText;
        const QString unreachable = QStringLiteral("Exception: Impossible de joindre le serveur*");
        QTest::newRow("payment cut") << "newPayment" << "cut" << unknown;
        QTest::newRow("payment unanswered") << "newPayment" << "silence" << unknown;
        QTest::newRow("payment refused") << "newPayment" << "refused" << unreachable;
        QTest::newRow("costs unanswered") << "updateCosts" << "silence" << unknown;
        QTest::newRow("reading cut") << "getVats" << "cut" << unreachable;
        QTest::newRow("reading unanswered") << "getVats" << "silence"
                                            << "Exception: Le serveur n'a pas répondu à temps";
        QTest::newRow("login cut") << "login" << "cut" << unreachable;
    }
    // The same failure is given to changes and to readings, and the expected text shows which of
    // the two the service took the call for.
    void failuresOfAChange() {
        QFETCH(QString, operation);
        QFETCH(QString, failure);
        QFETCH(QString, expected);
        HostileServer server;
        useServer(server.env());
        server.setFallback(failure == "silence" ? HostileServer::silence() : HostileServer::cut());
        if (failure == "refused") {
            // `closed` goes at the end of this block and frees its port, so the operation further
            // down meets a refused connection. The registry made here replaces the one aimed at
            // the hostile server, whose fallback then plays no part.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            useServer(Env::fromText(QStringLiteral("APP_FACTURATION_URL=http://127.0.0.1:%1").arg(closed.serverPort())));
        }
        // Set after the last useServer(), because a timeout belongs to the services of one
        // registry.
        api().setTimeout(300ms);

        const Outcome outcome = run(operation);

        QVERIFY(outcome.error);
        if (expected.endsWith(u'*'))
            QVERIFY2(outcome.error->startsWith(expected.chopped(1)), qPrintable(*outcome.error));
        else
            QCOMPARE(*outcome.error, expected);
    }

    // The cashier retries after a lost answer: the same key, so the server can recognise the
    // action. Once the server has answered, even with a refusal, the next attempt is a new action.
    void keyKeptUntilTheServerAnswers() {
        HostileServer server;
        useServer(server.env());
        const QByteArray refusal = R"({"detail": "Montant invalide"})";
        // One behaviour per request, in this order: the first answer is lost, the next two are
        // refusals.
        server.script({HostileServer::cut(), HostileServer::answer(400, refusal), HostileServer::answer(400, refusal)});
        // The object is constant and is passed three times, yet the value it sends changes after
        // an answer: requests 1 and 2 carry the same header and request 3 another.
        const SubmissionKey key;

        QCOMPARE(run("newPayment", key).error, "Exception: " + HttpTransport::unknownOutcomeText);
        QCOMPARE(run("newPayment", key).error, "Exception: Montant invalide");
        QCOMPARE(run("newPayment", key).error, "Exception: Montant invalide");

        QCOMPARE(server.requests().size(), 3);
        const QByteArray first = server.requests().at(0).header("Idempotency-Key");
        QCOMPARE(server.requests().at(1).header("Idempotency-Key"), first);
        // The refusal of the second request closed that action. If the key stayed the same, the
        // server would take a corrected payment for a repetition of the refused one.
        QVERIFY(server.requests().at(2).header("Idempotency-Key") != first);
        QVERIFY(SubmissionKey().value() != SubmissionKey().value());
    }
    // Answers a hostile or broken server may give. Each ends with one French error of at most
    // 300 characters of the server's text, through onFailed, and no change is sent twice.
    void hostileAnswers_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<HostileServer::Behaviour>("behaviour");
        // The error's text form; with a final "*", the start of it.
        QTest::addColumn<QString>("expected");

        const QString tooLarge = "Exception: " + HttpTransport::tooLargeText;
        const QString late = QStringLiteral("Exception: Le serveur n'a pas répondu à temps");
        const QString unknown = "Exception: " + HttpTransport::unknownOutcomeText;
        // One outer object and 5000 inside it, hence the 5001 closing braces: the JSON is well
        // formed, and only its depth can make it fail.
        QByteArray deepDetail = R"({"detail":)";
        for (int level = 0; level < 5000; ++level)
            deepDetail += R"({"a":)";
        deepDetail += "1" + QByteArray(5001, '}');
        // Valid JSON for an empty list, padded with 1000 blanks. Read to its end it would succeed,
        // so an error in the two drip rows can come only from the clock.
        const QByteArray slowList = "[" + QByteArray(1000, ' ') + "]";

        QTest::newRow("100000 nested lists") << "getClients" << HostileServer::answer(200, nestedLists(100000)) << unreadableError(200);
        QTest::newRow("65 nested lists") << "getClients" << HostileServer::answer(200, nestedLists(65)) << unreadableError(200);
        // The pair to the row above: 64 levels pass the depth limit, and the call fails later
        // because the element of the list is itself a list and not a client.
        QTest::newRow("64 nested lists are read")
            << "getClients" << HostileServer::answer(200, nestedLists(64)) << "Exception: Erreur de type*";
        // The depth limit holds for error answers too: the detail is not shown, and the cashier
        // gets the text for unreadable answers with the status 500.
        QTest::newRow("deep detail of an error") << "getVats" << HostileServer::answer(500, deepDetail) << unreadableError(500);
        QTest::newRow("deep id in a list") << "getVats" << HostileServer::answer(200, "[" + deepDetail + "]")
                                           << unreadableError(200);
        QTest::newRow("cut after the server acted") << "newPayment" << HostileServer::cut() << unknown;
        QTest::newRow("cut reading") << "getVats" << HostileServer::cut()
                                     << "Exception: Impossible de joindre le serveur*";
        QTest::newRow("drip feed") << "getVats" << HostileServer::drip(slowList, 50ms) << late;
        QTest::newRow("drip feed of a payment") << "newPayment" << HostileServer::drip(slowList, 50ms) << unknown;
        QTest::newRow("endless body") << "getClients" << HostileServer::endless() << tooLarge;
        // One byte of body arrives, but 50,000,000 are announced: the answer is refused for the
        // announced length, without waiting for the rest.
        QTest::newRow("huge length announced")
            << "getClients" << HostileServer::reply("HTTP/1.1 200 OK\r\nContent-Length: 50000000\r\n\r\n[")
            << tooLarge;
        QTest::newRow("endless PDF") << "downloadPdf" << HostileServer::endless("application/pdf") << tooLarge;
        QTest::newRow("not HTTP") << "getVats" << HostileServer::reply("\x01\x02 pas du HTTP\r\n\r\n")
                                  << "Exception: Impossible de joindre le serveur*";
        QTest::newRow("HTML error page")
            << "getVats" << HostileServer::answer(502, "<html>Bad gateway</html>", "text/html") << unreadableError(502);
        QTest::newRow("unterminated string")
            << "getVats" << HostileServer::answer(200, "[\"" + QByteArray(2000000, 'x')) << unreadableError(200);
        // The detail of 100,000 characters is cut to its first 300, and an ellipsis marks the cut.
        QTest::newRow("long detail") << "getVats"
                                     << HostileServer::answer(500, "{\"detail\": \"" + QByteArray(100000, 'x') + "\"}")
                                     << "Exception: " + QString(300, u'x') + QChar(0x2026);
        QTest::newRow("401 expired") << "getClient" << HostileServer::answer(401, expiredBody.toUtf8())
                                     << "Exception: Reconnectez-vous";
        QTest::newRow("401 with a detail") << "getVats" << HostileServer::answer(401, R"({"detail": "Session inconnue"})")
                                           << "Exception: Session inconnue";
        QTest::newRow("401 not JSON") << "getVats" << HostileServer::answer(401, "Unauthorized", "text/plain")
                                      << unreadableError(401);
        QTest::newRow("401 on a payment") << "newPayment" << HostileServer::answer(401, expiredBody.toUtf8())
                                          << "Exception";
    }
    // Starts the operation directly instead of through run(), because it also counts the calls of
    // the failure callback: an Outcome keeps the last error only and would hide a second one.
    void hostileAnswers() {
        QFETCH(QString, operation);
        QFETCH(HostileServer::Behaviour, behaviour);
        QFETCH(QString, expected);
        HostileServer server;
        useServer(server.env());
        server.setFallback(behaviour);
        // Both clocks are far below the 20 s of the wait further down, so a stalled or endless
        // answer ends by the program's own doing and not by the test giving up.
        api().setTimeout(2s);
        transport().setDeadline(3s);
        int failures = 0;
        Outcome outcome;
        QObject context;
        operations().at(operation).start(
            api(), &context, SubmissionKey(), [&](QString summary) { outcome.result = summary; },
            [&](const AppError& error) {
                ++failures;
                outcome.error = error.toString();
            });
        QTRY_VERIFY_WITH_TIMEOUT(outcome.finished(), 20000);

        // Checked first, because the lines below dereference the error: a result here would mean
        // that a broken answer was accepted.
        QVERIFY2(!outcome.result, qPrintable(outcome.result.value_or(QString())));
        if (expected.endsWith(u'*'))
            QVERIFY2(outcome.error->startsWith(expected.chopped(1)), qPrintable(outcome.error->left(400)));
        else
            QCOMPARE(*outcome.error, expected);
        // "Exception: " is 11 characters, and 300 of the server's text plus the ellipsis make 301,
        // so no row may show more than 312.
        QVERIFY(outcome.error->size() <= QStringLiteral("Exception: ").size() + 301);
        QCOMPARE(failures, 1);
        // The HTTP layer may try a reading again on a fresh connection; a change goes out once.
        if (operations().at(operation).method == "GET")
            QVERIFY(!server.requests().isEmpty());
        else
            QCOMPARE(server.requests().size(), 1);
    }

    // The answer arrived while the thread was busy past both clocks (say, reading another large
    // answer): it is delivered, not reported as late.
    void anAnswerThatArrivedIsNeverLate() {
        HostileServer server;
        useServer(server.env());
        server.setFallback(HostileServer::answer(200, "[]"));
        // Both clocks run out after 500 ms while the thread sleeps for 1500 ms. When the event
        // loop turns again, the expired clocks and the waiting answer are there together, and the
        // answer has to win.
        api().setTimeout(500ms);
        transport().setDeadline(500ms);
        // Runs once the answer has been written: the thread is kept busy (not waiting for
        // anything) past both clocks while the answer comes in.
        connect(&server, &HostileServer::requestReceived, this, [] { QThread::msleep(1500); }, Qt::QueuedConnection);

        QCOMPARE(run("getVats").result, "list of 0");
    }

    // Reading the answer counts against the call's deadline: a large answer that the program
    // could not read before it (the thread was busy when the answer came) fails as late, and
    // the worker reading it stops, instead of delivering it whenever the reading ends.
    void aLargeAnswerReadPastTheDeadlineIsLate() {
        HostileServer server;
        useServer(server.env());
        transport().setDeadline(500ms);
        // The list is built once, when the behaviour is made, and captured by value, so its cost
        // does not fall into the call's 500 ms. Its 990,001 bytes are well over the 256 KiB that
        // largeAnswersAreDelivered() takes as large.
        server.setFallback([clients = clientList(15000)](QTcpSocket& socket) {
            HostileServer::answer(200, clients)(socket);
            // Handed over whole, then the thread stays busy past the deadline.
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) {
            }
            QThread::msleep(1500);
        });

        // The same clock and the same delay as in the test above, but the opposite verdict: that
        // answer was two bytes long, while this one still has to be read after its deadline.
        QCOMPARE(run("getClients").error, "Exception: Le serveur n'a pas répondu à temps");
    }

    // An answer that is not JSON, or nested too deep, is told to the cashier in French with its
    // status. The reader's own text (English, quoting the server's bytes) goes to the console,
    // on one line, cut like every server text.
    void unreadableAnswersAreToldInFrench_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // The start of the reader's text on the console.
        QTest::addColumn<QString>("readerText");
        const QByteArray json = "application/json";
        const QString syntaxError = QStringLiteral("[json.exception.parse_error.101]");
        // Without its character set named, the text is taken for UTF-8. Each ASCII character is
        // then followed by three zero bytes, which the JSON reader refuses.
        QStringEncoder utf32(QStringEncoder::Utf32LE);
        const QByteArray utf32Body = utf32.encode(QStringLiteral(R"([{"rate": "20.00", "code": "1"}])"));

        QTest::newRow("empty") << 200 << json << QByteArray() << syntaxError;
        QTest::newRow("HTML page") << 502 << QByteArray("text/html")
                                   << QByteArray("<html><body><h1>502 Bad Gateway</h1></body></html>") << syntaxError;
        // The length is given because the bytes contain zeros: without it the array would end at
        // the first of them, after 8 bytes instead of 16.
        QTest::newRow("binary garbage") << 200 << json << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                        << syntaxError;
        QTest::newRow("UTF-32 without its charset") << 200 << json << utf32Body << syntaxError;
        QTest::newRow("long unterminated text") << 200 << json << "[\"" + QByteArray(2000000, 'x') << syntaxError;
        // Here the reader stops by its own rule on depth and not on a syntax error, so its text is
        // French and names the limit of 64.
        QTest::newRow("too deep") << 200 << json << nestedLists(65)
                                  << QStringLiteral("valeurs imbriquées sur plus de 64 niveaux");
    }
    void unreadableAnswersAreToldInFrench() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, readerText);
        m_server->answer("GET", "/api/vats", status, body, contentType);
        // In place before the request, since it has to catch a line written while the answer is
        // read.
        ConsoleRecorder console;

        QCOMPARE(run("getVats").error, unreadableError(status));

        const QString prefix = QStringLiteral("Réponse illisible à GET /api/vats (HTTP %1) : ").arg(status);
        const QStringList lines = console.lines().filter(prefix);
        // One unreadable answer gives one line: none would leave a maintainer without the cause,
        // and several would mean that the reader's text was split.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(prefix + readerText), qPrintable(lines[0].left(400)));
        QVERIFY(!lines[0].contains(u'\n'));
        // The server's bytes can be quoted in this text, so it is bounded like a detail: 300
        // characters and the ellipsis after the prefix.
        QVERIFY(lines[0].size() <= prefix.size() + 301);
    }

    // The value read is the one a plain parse gives: members in their order, integers told from
    // floats, the last of two members of the same name.
    void answersReadAsAPlainParse_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("members in order") << QByteArray(R"({"z": 1, "a": {"y": null, "b": [true, false]}, "m": "é"})");
        // 1 and 1.0 must stay different kinds, and so must -0.0 and 0. The last two numbers are
        // the ends of the 64-bit ranges, 2^64 - 1 unsigned and -2^63 signed, where a detour
        // through a floating-point number would lose digits.
        QTest::newRow("number kinds")
            << QByteArray("[0, 1, -5, 1.0, 2.5e3, -0.0, 18446744073709551615, -9223372036854775808]");
        QTest::newRow("same member twice") << QByteArray(R"({"a": 1, "b": 2, "a": 3})");
        QByteArray manyMembers = "{";
        // Names repeat after 250: members 250 to 299 are called m0 to m49 again, so m0 must end as
        // 250 and m49 as 299, while m50 to m249 keep their first value.
        for (int i = 0; i < 300; ++i)
            manyMembers += QByteArray(i ? "," : "") + "\"m" + QByteArray::number(i % 250) + "\":" + QByteArray::number(i);
        QTest::newRow("large object, members given twice") << manyMembers + "}";
        QTest::newRow("64 levels") << nestedLists(64);
        // In a raw literal the escapes reach the reader as written, one of them a surrogate pair
        // that has to become a single character. It also shows that a text by itself is a valid
        // answer.
        QTest::newRow("text alone") << QByteArray(R"("\u00e9\ud83d\ude00")");
        QTest::newRow("a list of records") << clientList(3);
    }
    void answersReadAsAPlainParse() {
        QFETCH(QByteArray, body);
        const Json read = JsonAnswer::parse(HttpAnswer{200, "application/json", body});
        // The written forms are compared and not the values, since two Json values can be equal
        // where one holds 1 and the other 1.0. The text also shows the order of the members.
        QCOMPARE(QByteArray::fromStdString(read.dump()), QByteArray::fromStdString(Json::parse(body.toStdString()).dump()));
    }

    // Once the deadline has passed, a reading stops within a stretch of values; a small answer
    // is still read whole (the thread was late, not the server).
    void readingStopsAtTheDeadline_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("read");
        QTest::newRow("small") << clientList(10) << true;
        QTest::newRow("large") << clientList(15000) << false;
    }
    void readingStopsAtTheDeadline() {
        QFETCH(QByteArray, body);
        QFETCH(bool, read);
        HttpAnswer answer{200, "application/json", body};
        // Already past when the reading begins, so the outcome depends on the size of the answer
        // and not on the speed of the machine: 661 bytes are read whole, 990,001 are given up.
        answer.deadline = std::chrono::steady_clock::now() - 1ms;
        try {
            (void)JsonAnswer::parse(answer);
            // Reaching this line means that the answer was read, which is right for the small one
            // only; the handler below holds the opposite check.
            QVERIFY(read);
        } catch (const AppError& error) {
            QVERIFY(!read);
            QCOMPARE(error.toString(), "Exception: " + HttpTransport::lateText);
        }
    }

    // Only http and https reach the server; plain http beyond this machine is warned about.
    void backOfficeUrlIsChecked_data() {
        QTest::addColumn<QString>("url");
        // "refused", "warning" or "accepted"
        QTest::addColumn<QString>("verdict");
        QTest::newRow("loopback http") << "http://127.0.0.1:8765" << "accepted";
        QTest::newRow("localhost http") << "http://localhost:8765" << "accepted";
        QTest::newRow("IPv6 loopback http") << "http://[::1]:8765" << "accepted";
        QTest::newRow("https") << "https://caisse.example.fr" << "accepted";
        // The same scheme as the first rows, but a host that is not this machine: it is usable,
        // and the cashier's installation gets a warning.
        QTest::newRow("http on the network") << "http://192.168.1.20:8765" << "warning";
        QTest::newRow("ftp") << "ftp://caisse.example.fr" << "refused";
        QTest::newRow("file") << "file:///etc" << "refused";
        QTest::newRow("not a URL") << "not a url" << "refused";
        QTest::newRow("no host") << "http://" << "refused";
        QTest::newRow("empty") << "" << "refused";
    }
    void backOfficeUrlIsChecked() {
        QFETCH(QString, url);
        QFETCH(QString, verdict);
        try {
            // The three verdicts map to three ways out: no value for an accepted address, a text
            // for a warning, an AppError for a refusal.
            const std::optional<QString> warning = BackOfficeUrl::check(url);
            QCOMPARE(warning ? QStringLiteral("warning") : QStringLiteral("accepted"), verdict);
            // The warning has to name the host concerned. A single row expects a warning, so its
            // host can be written here.
            if (warning)
                QVERIFY2(warning->contains("192.168.1.20"), qPrintable(*warning));
        } catch (const AppError& error) {
            QCOMPARE(QStringLiteral("refused"), verdict);
            // The message begins with the name of the setting, so that the reader knows what to
            // correct.
            QVERIFY(error.message()->startsWith("APP_FACTURATION_URL"));
        }
    }

    // "." and ".." cannot be kept as one path segment (addresses resolve them): such a code
    // names no article and asks nothing of the server; any other dotted text is sent.
    void dotSegmentsAreNeverSent_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sentPath");
        // A null path marks a code for which no request may leave; the test tells it from a path
        // with isNull().
        QTest::newRow("dot") << "." << QString();
        QTest::newRow("two dots") << ".." << QString();
        QTest::newRow("three dots") << "..." << "/api/articles/scan/...";
        // The slash is encoded, so the whole text stays one segment and its two dots no longer
        // climb a level.
        QTest::newRow("dots around a slash") << "../x" << "/api/articles/scan/..%2Fx";
    }
    void dotSegmentsAreNeverSent() {
        QFETCH(QString, code);
        QFETCH(QString, sentPath);
        const Outcome outcome = run([&](const ApiService& api, QObject* c, const SubmissionKey&, Summary d, ApiFailure f) {
            api.getArticleByEan(c, code, optionalSummary<Article>(d), f);
        });
        // The same for each row: a code that is not sent is reported as an article that does not
        // exist, so the caller needs no special case for it.
        QCOMPARE(outcome.result, "absent");
        if (sentPath.isNull()) {
            QVERIFY(m_server->requests().isEmpty());
        } else {
            QCOMPARE(m_server->requests().size(), 1);
            QCOMPARE(m_server->lastRequest().path, sentPath);
        }
    }

    // A large answer is read on a worker thread and delivered like any other; when its context
    // goes while it is read, nothing runs.
    void largeAnswersAreDelivered() {
        const QByteArray clients = clientList(20000);
        // Guards the test itself: with a smaller list the answer could be read without the worker
        // thread, and the test would pass without touching what it is for.
        QVERIFY(clients.size() > 256 * 1024);
        m_server->answer("GET", "/api/clients", 200, clients);
        QCOMPARE(run("getClients").result, "list of 20000");

        auto* context = new QObject;
        bool ran = false;
        // Held, so that the answer cannot be read before the context goes (on a loaded machine
        // it was, now and then, delivered before).
        m_server->holdAnswers();
        api().getClients(
            context, "caf", [&](std::vector<Client>) { ran = true; }, [&](const AppError&) { ran = true; });
        QTRY_COMPARE(m_server->heldCount(), 1);
        m_server->releaseHeld();
        delete context;
        // A reading still on the thread pool ends here, and the events it posted are delivered on
        // the next line, before the flag is looked at.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!ran);
    }
};

// Nothing here needs a window, so a QCoreApplication is enough. The tests are registered under the
// file's base name, tst_api_service, which is the argument that starts them.
KORVELL_GUILESS_TEST_MAIN(ApiServiceTest)
#include "tst_api_service.moc"
