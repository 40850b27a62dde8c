// The back-office's answers as the cash desk reads them: sessions, record shapes, refusals.
#include "back_office_fixture.h"
#include "record_shapes.h"
#include "seed_data.h"

#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

class TestBackOfficeApi : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BackOfficeFixture> m_server;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<BackOfficeFixture>();
        m_server->logIn();
        QVERIFY(!m_server->token.isEmpty());
    }

    void login_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const auto body = [](const QString &user, const QString &password) {
            return QJsonDocument(QJsonObject{{"username", user}, {"password", password}}).toJson();
        };
        QTest::newRow("demo credentials") << body(BackOfficeFixture::username, BackOfficeFixture::password) << 200;
        QTest::newRow("wrong password") << body(BackOfficeFixture::username, QStringLiteral("demo")) << 401;
        QTest::newRow("unknown user") << body(QStringLiteral("inconnu"), BackOfficeFixture::password) << 401;
        QTest::newRow("no password member") << QByteArray(R"({"username": "caisse"})") << 400;
        QTest::newRow("not JSON") << QByteArray("username=caisse") << 400;
    }

    void login()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const HttpAnswer answer = m_server->send("POST", QStringLiteral("/api/user/login/cashier"), body, QByteArray());
        QCOMPARE(answer.status, status);
        if (status == 200) {
            QVERIFY(answer.object()["token"].isString());
            QVERIFY(answer.object()["token"].toString().size() >= 32);
        } else {
            QVERIFY(!answer.object()["detail"].toString().isEmpty());
        }
    }

    // Repeated wrong passwords for one name make that name wait, with a French detail, even for
    // the right password; other cashiers log in meanwhile, and the wait ends by itself.
    void repeatedFailuresMakeOneNameWait()
    {
        BackOfficeFixture server;
        server.addCashier(QStringLiteral("caisse2"), QStringLiteral("autre-secret"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(server.login(BackOfficeFixture::username, QStringLiteral("faux")).status, 401);
        for (const QString &secret : {QStringLiteral("faux"), BackOfficeFixture::password}) {
            const HttpAnswer waiting = server.login(BackOfficeFixture::username, secret);
            QCOMPARE(waiting.status, 429);
            QVERIFY2(waiting.object()["detail"].toString().contains(QStringLiteral("réessayez dans 1 s")),
                     waiting.body.constData());
        }
        QCOMPARE(server.login(QStringLiteral("caisse2"), QStringLiteral("autre-secret")).status, 200);

        server.now = server.now.addSecs(1);
        QCOMPARE(server.login(BackOfficeFixture::username, QStringLiteral("faux")).status, 401);
        QCOMPARE(server.login(BackOfficeFixture::username, BackOfficeFixture::password).status, 429);
        server.now = server.now.addSecs(2);  // the wait doubled with the failure after it
        QCOMPARE(server.login(BackOfficeFixture::username, BackOfficeFixture::password).status, 200);
        // A success starts the count again.
        QCOMPARE(server.login(BackOfficeFixture::username, QStringLiteral("faux")).status, 401);
        QCOMPARE(server.login(BackOfficeFixture::username, BackOfficeFixture::password).status, 200);
    }

    void everyOperationNeedsAValidToken_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("no header") << QByteArray();
        QTest::newRow("empty bearer") << QByteArray("Bearer ");
        QTest::newRow("unknown token") << QByteArray("Bearer 0123456789abcdef");
        QTest::newRow("other scheme") << QByteArray("Basic Y2Fpc3NlOmRlbW8=");
    }

    void everyOperationNeedsAValidToken()
    {
        QFETCH(QByteArray, authorization);
        for (const QString &path : {QStringLiteral("/api/clients/1"), QStringLiteral("/api/vats"),
                                    QStringLiteral("/api/cash-register/1"), QStringLiteral("/api/invoice/download/1")}) {
            const HttpAnswer answer = m_server->send("GET", path, QByteArray(), authorization);
            QCOMPARE(answer.status, 401);
            QVERIFY(!answer.object()["detail"].toString().isEmpty());
            QVERIFY(answer.object()["message"].toString() != QLatin1String("Token : Expired token"));
        }
    }

    void anExpiredTokenIsToldApart()
    {
        BackOfficeFixture server(60);
        server.logIn();
        QCOMPARE(server.get(QStringLiteral("/api/vats")).status, 200);

        server.now = server.now.addSecs(60);
        const HttpAnswer answer = server.get(QStringLiteral("/api/vats"));
        QCOMPARE(answer.status, 401);
        QCOMPARE(answer.object()["message"].toString(), QStringLiteral("Token : Expired token"));

        server.logIn();  // a new login gives a working session again
        QCOMPARE(server.get(QStringLiteral("/api/vats")).status, 200);
    }

    void aLifetimeOfZeroExpiresAtOnce()
    {
        BackOfficeFixture server(0);
        server.logIn();
        QVERIFY(!server.token.isEmpty());
        const HttpAnswer answer = server.post(QStringLiteral("/api/payment"), QJsonObject{});
        QCOMPARE(answer.status, 401);
        QCOMPARE(answer.object()["message"].toString(), QStringLiteral("Token : Expired token"));
    }

    void answersFollowTheRecordRules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Record>("record");
        QTest::addColumn<bool>("list");
        const QString ean = m_server->get(QStringLiteral("/api/articles/1")).object()["ean"].toString();
        QTest::newRow("client") << "/api/clients/1" << Record::Client << false;
        QTest::newRow("client search") << "/api/clients?q=lyon" << Record::Client << true;
        QTest::newRow("every client") << "/api/clients?q=" << Record::Client << true;
        QTest::newRow("article") << "/api/articles/1" << Record::Article << false;
        QTest::newRow("article search") << "/api/articles?q=farine" << Record::Article << true;
        QTest::newRow("scanned article") << "/api/articles/scan/" + ean << Record::Article << false;
        QTest::newRow("vats") << "/api/vats" << Record::Vat << true;
        QTest::newRow("payment methods") << "/api/payment-method" << Record::PaymentType << true;
        QTest::newRow("orders of a client") << "/api/orders/client/3" << Record::Order << true;
        QTest::newRow("orders board") << "/api/orders/clients" << Record::Client << true;
        QTest::newRow("orders board search") << "/api/orders/clients?q=bouchon" << Record::Client << true;
        QTest::newRow("pending invoice") << "/api/invoices-pending/1" << Record::InvoicePending << false;
        QTest::newRow("unpaid invoices") << "/api/invoice/unpaid/client/3" << Record::Invoice << true;
        QTest::newRow("cash register") << "/api/cash-register/1" << Record::CashRegister << false;
        QTest::newRow("cost lines") << "/api/cash-register-lines/current" << Record::CashRegisterLine << true;
        QTest::newRow("cost catalogue") << "/api/costs" << Record::Cost << true;
    }

    void answersFollowTheRecordRules()
    {
        QFETCH(QString, path);
        QFETCH(Record, record);
        QFETCH(bool, list);
        const HttpAnswer answer = m_server->get(path);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.contentType.startsWith("application/json"));
        const QJsonDocument document = QJsonDocument::fromJson(answer.body);
        QCOMPARE(document.isArray(), list);
        QList<QJsonObject> objects;
        if (list) {
            for (const QJsonValue &element : document.array())
                objects << element.toObject();
            QVERIFY2(!objects.isEmpty(), "the demo data should give a non-empty list");
        } else {
            objects << document.object();
        }
        for (const QJsonObject &object : objects) {
            const QStringList errors = shapeErrors(object, record);
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        }
    }

    void unknownThingsAreNotFound_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::newRow("client") << QByteArray("GET") << "/api/clients/9999";
        QTest::newRow("client id that is no number") << QByteArray("GET") << "/api/clients/abc";
        QTest::newRow("client id with a NUL") << QByteArray("GET") << "/api/clients/1%00";
        QTest::newRow("client id after a blank") << QByteArray("GET") << "/api/clients/%201";
        QTest::newRow("client id before a blank") << QByteArray("GET") << "/api/clients/1%20";
        QTest::newRow("client id beyond 64 bits") << QByteArray("GET") << "/api/clients/99999999999999999999";
        QTest::newRow("article") << QByteArray("GET") << "/api/articles/99999";
        QTest::newRow("scan code") << QByteArray("GET") << "/api/articles/scan/0000000000000";
        QTest::newRow("orders of unknown client") << QByteArray("GET") << "/api/orders/client/9999";
        QTest::newRow("unpaid of unknown client") << QByteArray("GET") << "/api/invoice/unpaid/client/9999";
        QTest::newRow("pending invoice") << QByteArray("GET") << "/api/invoices-pending/9999";
        QTest::newRow("order to pending") << QByteArray("POST") << "/api/invoices-pending/create-from-order/9999";
        QTest::newRow("pending to invoice") << QByteArray("POST") << "/api/invoice/frominvoicepending/9999";
        QTest::newRow("invoice pdf") << QByteArray("GET") << "/api/invoice/download/9999";
        QTest::newRow("other cash register") << QByteArray("GET") << "/api/cash-register/2";
        QTest::newRow("unknown path") << QByteArray("GET") << "/api/nothing-here";
        QTest::newRow("known path, other method") << QByteArray("DELETE") << "/api/costs";
    }

    void unknownThingsAreNotFound()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        const HttpAnswer answer = m_server->send(verb, path, QByteArray(), "Bearer " + m_server->token.toUtf8());
        QCOMPARE(answer.status, 404);
        QVERIFY(!answer.object()["detail"].toString().isEmpty());
    }

    void refusalsCarryADetail_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("pending: not JSON") << QByteArray("POST") << "/api/invoices-pending/" << QByteArray("{");
        QTest::newRow("pending: no client") << QByteArray("POST") << "/api/invoices-pending/" << QByteArray("{}");
        QTest::newRow("pending: no line")
            << QByteArray("POST") << "/api/invoices-pending/"
            << QByteArray(R"({"client_id": 3, "items": [], "order_id": null, "comment": "", "due_date": ""})");
        QTest::newRow("pending: price as text")
            << QByteArray("POST") << "/api/invoices-pending/"
            << QByteArray(R"({"client_id": 3, "items": [{"articleId": 1, "quantity": 1, "articleUnitPrice": "2"}]})");
        QTest::newRow("pending: bad due date")
            << QByteArray("POST") << "/api/invoices-pending/"
            << QByteArray(R"({"client_id": 3, "items": [{"articleId": 1, "quantity": 1, "articleUnitPrice": 2.5}],)"
                          R"( "order_id": null, "comment": "", "due_date": "31/02/2024"})");
        QTest::newRow("payment: no client") << QByteArray("POST") << "/api/payment"
                                            << QByteArray(R"({"clientId": null, "paymentLines": []})");
        QTest::newRow("payment: no line") << QByteArray("POST") << "/api/payment"
                                          << QByteArray(R"({"clientId": 3, "paymentLines": []})");
        QTest::newRow("payment: unknown method")
            << QByteArray("POST") << "/api/payment"
            << QByteArray(R"({"clientId": 3, "paymentLines": [{"invoicePendingId": null, "invoiceId": 3,)"
                          R"( "payment_method_id": 99, "payment_amount": "10"}]})");
        QTest::newRow("payment: two documents on one line")
            << QByteArray("POST") << "/api/payment"
            << QByteArray(R"({"clientId": 3, "paymentLines": [{"invoicePendingId": 1, "invoiceId": 3,)"
                          R"( "payment_method_id": 1, "payment_amount": "10"}]})");
        const auto json = [](const QJsonValue &value) {
            return value.isArray() ? QJsonDocument(value.toArray()).toJson() : QJsonDocument(value.toObject()).toJson();
        };
        const auto pendingWith = [&](double price, double quantity, const QString &comment) {
            const QJsonObject item{{"articleId", 1}, {"quantity", quantity}, {"articleUnitPrice", price}};
            return json(QJsonObject{{"client_id", 3}, {"items", QJsonArray{item}}, {"order_id", QJsonValue::Null},
                                    {"comment", comment}, {"due_date", ""}});
        };
        QTest::newRow("pending: price beyond range") << QByteArray("POST") << "/api/invoices-pending/"
                                                     << pendingWith(2e17, 1, QString());
        QTest::newRow("pending: quantity beyond range") << QByteArray("POST") << "/api/invoices-pending/"
                                                        << pendingWith(2.5, 1e12, QString());
        QTest::newRow("pending: comment too long") << QByteArray("POST") << "/api/invoices-pending/"
                                                   << pendingWith(2.5, 1, QString(2001, u'x'));
        QTest::newRow("pending: body over 1 MB") << QByteArray("POST") << "/api/invoices-pending/"
                                                 << pendingWith(2.5, 1, QString(1100000, u'x'));
        const auto paymentOf = [&](const QJsonValue &amount) {
            const QJsonObject line{{"invoicePendingId", QJsonValue::Null}, {"invoiceId", 3}, {"payment_method_id", 1},
                                   {"payment_amount", amount}};
            return json(QJsonObject{{"clientId", 3}, {"paymentLines", QJsonArray{line}}});
        };
        QTest::newRow("payment: amount beyond range") << QByteArray("POST") << "/api/payment" << paymentOf(2e17);
        QTest::newRow("payment: amount text beyond range")
            << QByteArray("POST") << "/api/payment" << paymentOf(QStringLiteral("200000000000"));
        // The piece number is left out when absent.
        const auto costWith = [&](const QJsonValue &pieceNumber, const QString &amount, const QString &designation) {
            QJsonObject cost{{"code", "F01"}, {"designation", designation}, {"amount", amount},
                             {"tax_rate", "20"}, {"tax_amount", QJsonValue::Null}};
            if (!pieceNumber.isUndefined())
                cost.insert("piece_number", pieceNumber);
            return json(QJsonArray{cost});
        };
        QTest::newRow("costs: no piece number")
            << QByteArray("PUT") << "/api/costs" << costWith(QJsonValue::Undefined, "10", "Stylos");
        QTest::newRow("costs: null piece number")
            << QByteArray("PUT") << "/api/costs" << costWith(QJsonValue::Null, "10", "Stylos");
        QTest::newRow("costs: amount beyond range")
            << QByteArray("PUT") << "/api/costs" << costWith(QStringLiteral("1"), "1e13", "Stylos");
        QTest::newRow("costs: long designation")
            << QByteArray("PUT") << "/api/costs" << costWith(QStringLiteral("1"), "10", QString(201, u'x'));
        QTest::newRow("costs: not a list") << QByteArray("PUT") << "/api/costs" << QByteArray(R"({"code": "F01"})");
        QTest::newRow("costs: unreadable amount")
            << QByteArray("PUT") << "/api/costs"
            << QByteArray(R"([{"code": "F01", "designation": "Stylos", "piece_number": "1", "amount": "dix",)"
                          R"( "tax_rate": "20", "tax_amount": null}])");
    }

    void refusalsCarryADetail()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        const HttpAnswer answer = m_server->send(verb, path, body, "Bearer " + m_server->token.toUtf8());
        QCOMPARE(answer.status, 400);
        QVERIFY2(!answer.object()["detail"].toString().isEmpty(), answer.body.constData());
    }

    // A request that asks for its connection to be closed gets its answer, then the server closes.
    void aClosingRequestGetsItsConnectionClosed_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("HTTP/1.1 Connection: close")
            << QByteArray("GET /api/vats HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QTest::newRow("HTTP/1.0") << QByteArray("GET /api/vats HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    }

    void aClosingRequestGetsItsConnectionClosed()
    {
        QFETCH(QByteArray, request);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(socket.waitForConnected(5000));
        QByteArray received;
        connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
        QSignalSpy closed(&socket, &QTcpSocket::disconnected);
        socket.write(request);

        QVERIFY(closed.wait(5000));
        QVERIFY2(received.contains(" 401 "), received.constData());
    }

    // A connection left half-sent is closed after the idle time.
    void anIdleConnectionIsClosed()
    {
        BackOfficeFixture server(3600, {.idle = std::chrono::milliseconds(200)});
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(socket.waitForConnected(5000));
        QSignalSpy closed(&socket, &QTcpSocket::disconnected);
        socket.write("GET /api/vats HTTP/1.1\r\nHost: 127.0.0.1\r\n");

        QVERIFY(closed.wait(5000));
    }

    // A request head drip-fed a byte at a time restarts the idle time with each byte; the time
    // given to the whole request does not restart, so the connection is closed.
    void aDripFedRequestIsClosedInTime()
    {
        BackOfficeFixture server(3600, {.idle = std::chrono::seconds(30), .request = std::chrono::milliseconds(300)});
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(socket.waitForConnected(5000));
        QSignalSpy closed(&socket, &QTcpSocket::disconnected);
        socket.write("GET /api/vats HTTP/1.1\r\nX-Goutte: ");
        QTimer drip;
        connect(&drip, &QTimer::timeout, &socket, [&socket] { socket.write("a"); });
        drip.start(20);

        QVERIFY(closed.wait(5000));
    }

    // A refusal quotes at most a line of what it received, however long the input.
    void aRefusalDoesNotEchoItsInput_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        const QString huge(900000, u'9');
        const auto json = [](const QJsonValue &value) {
            return value.isArray() ? QJsonDocument(value.toArray()).toJson() : QJsonDocument(value.toObject()).toJson();
        };
        const QJsonObject item{{"articleId", 1}, {"quantity", 1}, {"articleUnitPrice", 2.5}};
        QTest::newRow("due date") << QByteArray("POST") << "/api/invoices-pending/"
                                  << json(QJsonObject{{"client_id", 3}, {"items", QJsonArray{item}}, {"due_date", huge}});
        const QJsonObject paymentLine{{"invoicePendingId", QJsonValue::Null}, {"invoiceId", 3},
                                      {"payment_method_id", 1}, {"payment_amount", huge + "x"}};
        QTest::newRow("payment amount") << QByteArray("POST") << "/api/payment"
                                        << json(QJsonObject{{"clientId", 3}, {"paymentLines", QJsonArray{paymentLine}}});
        QTest::newRow("cost amount") << QByteArray("PUT") << "/api/costs"
                                     << json(QJsonArray{QJsonObject{{"code", "F01"}, {"piece_number", "1"},
                                                                    {"amount", huge + "x"}}});
        QTest::newRow("cost VAT rate") << QByteArray("PUT") << "/api/costs"
                                       << json(QJsonArray{QJsonObject{{"code", "F01"}, {"piece_number", "1"},
                                                                      {"amount", "10"}, {"tax_rate", huge}}});
        QTest::newRow("scanned code") << QByteArray("GET") << "/api/articles/scan/" + QString(4000, u'x') << QByteArray();
        QTest::newRow("record id") << QByteArray("GET") << "/api/clients/" + QString(4000, u'x') << QByteArray();
        QTest::newRow("unknown path") << QByteArray("GET") << "/api/" + QString(4000, u'x') << QByteArray();
    }

    void aRefusalDoesNotEchoItsInput()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        const HttpAnswer answer = m_server->send(verb, path, body, "Bearer " + m_server->token.toUtf8());
        QVERIFY2(answer.status >= 400 && answer.status < 500, QByteArray::number(answer.status));
        QVERIFY(!answer.object()["detail"].toString().isEmpty());
        QVERIFY2(answer.body.size() < 300, answer.body.left(300).constData());
    }

    void searchingAnExactCodeGivesThatRecordAlone()
    {
        const QJsonArray clients = m_server->get(QStringLiteral("/api/clients?q=c0003")).array();
        QCOMPARE(clients.size(), 1);
        QCOMPARE(clients[0]["code"].toString(), QStringLiteral("C0003"));

        const QJsonArray byAccentlessName = m_server->get(QStringLiteral("/api/clients?q=epicerie%20marche")).array();
        QCOMPARE(byAccentlessName.size(), 1);
        QCOMPARE(byAccentlessName[0]["name"].toString(), QStringLiteral("Épicerie du Marché"));

        const QString ean = m_server->get(QStringLiteral("/api/articles/7")).object()["ean"].toString();
        const QJsonArray articles = m_server->get(QStringLiteral("/api/articles?q=") + ean).array();
        QCOMPARE(articles.size(), 1);
        QCOMPARE(articles[0]["id"].toInteger(), 7);
    }

    void theDemoDataIsComplete()
    {
        const QJsonArray clients = m_server->get(QStringLiteral("/api/clients?q=")).array();
        QCOMPARE(clients.size(), 30);
        int withoutStores = 0, severalStores = 0, withoutRebate = 0, withCascade = 0, withCredit = 0;
        for (const QJsonValue &client : clients) {
            const int stores = client["stores"].toArray().size();
            withoutStores += stores == 0;
            severalStores += stores > 1;
            withoutRebate += client["rebate"].isUndefined();
            withCascade += !client["rebate"]["cascade_rebates"].toArray().isEmpty();
            withCredit += client["allowed_credit"].toInt() == 1;
        }
        QVERIFY(withoutStores >= 1 && severalStores >= 2 && withoutRebate >= 1 && withCascade >= 2 && withCredit >= 2);

        QSet<QString> eans;
        QSet<QString> vatCodes;
        for (int id = 1; id <= 300; ++id) {
            const QJsonObject article = m_server->get(QStringLiteral("/api/articles/%1").arg(id)).object();
            const QString ean = article["ean"].toString();
            QCOMPARE(ean.size(), 13);
            QCOMPARE(ean.right(1).toInt(), SeedData::eanCheckDigit(ean.left(12)));
            eans << ean;
            vatCodes << article["vat"]["code"].toString();
        }
        QCOMPARE(eans.size(), 300);
        QCOMPARE(vatCodes, (QSet<QString>{"1", "2", "3", "4"}));
        QCOMPARE(m_server->get(QStringLiteral("/api/articles/301")).status, 404);

        QStringList labels;
        for (const QJsonValue &method : m_server->get(QStringLiteral("/api/payment-method")).array())
            labels << method["label"].toString();
        QCOMPARE(labels, (QStringList{"Espèces", "Chèque", "Carte bancaire", "Virement"}));

        // One client with several waiting orders and several pending invoices.
        const QJsonArray board = m_server->get(QStringLiteral("/api/orders/clients")).array();
        const auto busiest = std::find_if(board.begin(), board.end(), [](const QJsonValue &client) {
            return client["orders"].toArray().size() > 1 && client["invoices_pending"].toArray().size() > 1;
        });
        QVERIFY(busiest != board.end());

        // Past-due invoices among the unpaid ones.
        const QJsonArray unpaid = m_server->get(QStringLiteral("/api/invoice/unpaid/client/3")).array();
        QVERIFY(std::any_of(unpaid.begin(), unpaid.end(), [this](const QJsonValue &invoice) {
            return QDate::fromString(invoice["due_date"].toString(), QStringLiteral("dd/MM/yyyy")) < m_server->now.date();
        }));
    }

    void theInstallServerNamesTheCurrentVersion()
    {
        const HttpAnswer answer = m_server->send("GET", QStringLiteral("/install/last-version"), QByteArray(), QByteArray());
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body, QByteArray(KORVELL_CLIENT_VERSION));
        QCOMPARE(m_server->send("GET", QStringLiteral("/install/cash-register"), QByteArray(), QByteArray()).status, 404);
    }

    void anAnnouncedReleaseServesItsInstallerAsItIs_data()
    {
        QTest::addColumn<QByteArray>("installer");
        QTest::addColumn<int>("status");
        // Bytes of every value, NULs included, over several network blocks.
        QByteArray package;
        for (int i = 0; i < 300'000; ++i)
            package.append(char(i * 7 % 256));
        QTest::newRow("a package") << package << 200;
        QTest::newRow("no installer given") << QByteArray() << 404;
    }

    void anAnnouncedReleaseServesItsInstallerAsItIs()
    {
        QFETCH(QByteArray, installer);
        QFETCH(int, status);
        m_server->announceRelease(QStringLiteral("1.0.8"), installer);
        const HttpAnswer version = m_server->send("GET", QStringLiteral("/install/last-version"), QByteArray(), QByteArray());
        const HttpAnswer served = m_server->send("GET", QStringLiteral("/install/cash-register"), QByteArray(), QByteArray());
        m_server->announceRelease(std::nullopt);

        QCOMPARE(version.body, QByteArray("1.0.8"));
        QCOMPARE(served.status, status);
        if (status == 200) {
            QCOMPARE(served.contentType, QByteArray("application/octet-stream"));
            QCOMPARE(served.body, installer);
        }
    }
};

KORVELL_GUILESS_TEST_MAIN(TestBackOfficeApi)
#include "tst_backoffice_api.moc"
