// Every limit on what a request may carry, sent at the limit (taken) and one step past it
// (refused with a "detail"). The limits on time (a request's deadline, idle connections, the
// login wait) are tested in tst_backoffice_api with short injected times.
#include "back_office_fixture.h"

#include "support/test_main.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// QJsonDocument takes only an array or an object at its top level, hence the two branches. Any
// other value goes through toObject() and comes out as an empty object.
QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// A pending invoice for client 4 (no rebate). Article 175: VAT 20 %, sold by one.
QJsonObject pendingBody(double unitPrice, qint64 quantity, const QString &comment = QString(), qint64 articleId = 175)
{
    // The price travels as a JSON number here, whereas paymentBody and costBody send their amounts
    // as strings.
    const QJsonObject item{{"articleId", articleId}, {"quantity", quantity}, {"articleUnitPrice", unitPrice}};
    return {{"client_id", 4}, {"items", QJsonArray{item}}, {"order_id", QJsonValue::Null},
            {"comment", comment}, {"due_date", ""}};
}

// Cash on the pending invoice the test creates first ("{pending}"): what it does not owe is
// handed back, so only the payment's own limits apply.
QByteArray paymentBody(const QStringList &amounts)
{
    QJsonArray lines;
    for (const QString &amount : amounts) {
        lines.append(QJsonObject{{"invoicePendingId", "{pending}"}, {"invoiceId", QJsonValue::Null},
                                 {"payment_method_id", 1}, {"payment_amount", amount}});
    }
    // The placeholder has to be a quoted string while the document is built. Dropping the quotes
    // lets the test put a bare number in its place; until then the body is not valid JSON.
    return json(QJsonObject{{"clientId", 4}, {"paymentLines", lines}}).replace("\"{pending}\"", "{pending}");
}

// One cost line in an array. The defaults let a row vary one field at a time, and an empty `vat`
// is sent as an empty string, not left out.
QByteArray costBody(const QString &amount, const QString &vat, const QString &rate = QStringLiteral("20"),
                    const QString &text = QStringLiteral("Stylos"))
{
    return json(QJsonArray{QJsonObject{{"code", "F01"}, {"designation", text}, {"piece_number", "A-1"},
                                       {"amount", amount}, {"tax_rate", rate}, {"tax_amount", vat}}});
}

// A JSON body padded with blanks to exactly `size` bytes.
QByteArray paddedTo(QByteArray body, qsizetype size)
{
    // JSON allows blanks after the value, so the padding changes the size and not the meaning.
    // `size` must not be below the body's own length: the body would then come back unpadded and
    // too long.
    return body.append(QByteArray(size - body.size(), ' '));
}

}  // namespace

// A single table-driven test: the _data slot lists requests with the status each must get, and the
// slot of the same name sends one row at a time to a server of its own.
class TestBackOfficeLimits : public QObject
{
    Q_OBJECT

private slots:
    void aLimitIsTakenAndOneStepPastItIsRefused_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("idempotencyKey");
        QTest::addColumn<int>("status");
        const QByteArray post("POST"), put("PUT"), get("GET");
        const QString pending = QStringLiteral("/api/invoices-pending/");
        const QString payment = QStringLiteral("/api/payment");
        const QString costs = QStringLiteral("/api/costs");
        // The return type is spelled out because a deduced one would drop the reference, and
        // QTestData cannot be copied.
        const auto row = [](const QString &name) -> QTestData & { return QTest::newRow(name.toUtf8().constData()); };
        // Adds a pair of rows that differ only in name, body and expected status. Values must be
        // streamed in the order of the columns above; the empty QByteArray() is the idempotency
        // key, meaning no header.
        const auto limit = [&](const QString &what, const QByteArray &verb, const QString &path, const QByteArray &at,
                               const QByteArray &past, int takenStatus) {
            row(what + QStringLiteral(": at the limit")) << verb << path << at << QByteArray() << takenStatus;
            row(what + QStringLiteral(": one past")) << verb << path << past << QByteArray() << 400;
        };

        // Both bodies hold the same valid invoice, at 1,048,576 and 1,048,577 bytes, so only the
        // size can get the second refused.
        limit("body of 1 MiB", post, pending, paddedTo(json(pendingBody(1, 1)), 1024 * 1024),
              paddedTo(json(pendingBody(1, 1)), 1024 * 1024 + 1), 201);
        limit("comment of 2,000 characters", post, pending, json(pendingBody(1, 1, QString(2000, u'x'))),
              json(pendingBody(1, 1, QString(2001, u'x'))), 201);
        // One unit at this price makes 1,200,000 with VAT, far below the document limit, so the
        // unit price alone decides.
        limit("unit price of 1,000,000 €", post, pending, json(pendingBody(1e6, 1)), json(pendingBody(1e6 + 0.01, 1)),
              201);
        limit("quantity of 100,000", post, pending, json(pendingBody(1, 100000)), json(pendingBody(1, 100001)), 201);
        // The negative line is paired with an equal positive one: 100,000 × 1 - 100,000 × 1 leaves
        // a document of 0 rather than a negative one.
        limit("quantity of -100,000", post, pending,
              json(QJsonObject{{"client_id", 4}, {"items", QJsonArray{pendingBody(1, 100000)["items"][0],
                                                                     pendingBody(1, -100000)["items"][0]}}}),
              json(QJsonObject{{"client_id", 4}, {"items", QJsonArray{pendingBody(1, 100001)["items"][0],
                                                                     pendingBody(1, -100001)["items"][0]}}}),
              201);
        limit("unit price of 0 €", post, pending, json(pendingBody(0, 1)), json(pendingBody(-0.01, 1)), 201);
        // 833,333.33 × 1,000 = 833,333,330.00, with 20 % VAT 999,999,996.00.
        limit("document of 1,000,000,000 € with tax", post, pending, json(pendingBody(833333.33, 1000)),
              json(pendingBody(833333.34, 1000)), 201);
        limit("payment line of 1,000,000,000 €", post, payment, paymentBody({"1000000000"}),
              paymentBody({"1000000000.01"}), 201);
        // Each line stays within the limit for a single line; only the sum, 1,000,000,000.01, goes
        // past.
        limit("payment of 1,000,000,000 € in all", post, payment, paymentBody({"500000000", "500000000"}),
              paymentBody({"500000000", "500000000.01"}), 201);
        limit("cost of 1,000,000,000 €", put, costs, costBody("1000000000", ""), costBody("1000000000.01", ""), 200);
        // The VAT sent need not follow the rate: 20 % of 10 would be 2, yet 10 is expected to be
        // taken. The bound is the amount itself.
        limit("cost VAT up to the amount", put, costs, costBody("10", "10"), costBody("10", "10.01"), 200);
        limit("cost VAT from 0", put, costs, costBody("10", "0"), costBody("10", "-0.01"), 200);
        limit("cost amount from 0", put, costs, costBody("0", ""), costBody("-0.01", ""), 200);
        limit("cost VAT rate of 100 %", put, costs, costBody("10", "", "100"), costBody("10", "", "100.01"), 200);
        // The empty VAT and the rate of 20 are repeated only to reach the last parameter, the
        // designation.
        limit("cost text of 200 characters", put, costs, costBody("10", "", "20", QString(200, u'x')),
              costBody("10", "", "20", QString(201, u'x')), 200);

        // Written without `limit`, which varies the body and leaves the key empty; here the body
        // stays the same and the key varies.
        row("idempotency key of 200 characters: at the limit")
            << post << pending << json(pendingBody(1, 1)) << QByteArray(200, 'k') << 201;
        row("idempotency key of 200 characters: one past")
            << post << pending << json(pendingBody(1, 1)) << QByteArray(201, 'k') << 400;
        // Paths name records by at most 18 digits; more name nothing.
        row("record id of 18 digits: at the limit") << get << "/api/clients/000000000000000004" << QByteArray()
                                                    << QByteArray() << 200;
        // Both paths spell the number 4 with leading zeros, so the count of digits decides and not
        // the value. The answer is 404 rather than 400.
        row("record id of 18 digits: one past") << get << "/api/clients/0000000000000000004" << QByteArray()
                                                << QByteArray() << 404;
    }

    void aLimitIsTakenAndOneStepPastItIsRefused()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, idempotencyKey);
        QFETCH(int, status);
        // Each row gets its own fixture, so what one row creates is not carried by this object
        // into the next. The login comes first because the token is read below.
        BackOfficeFixture server;
        server.logIn();
        if (body.contains("{pending}")) {
            const HttpAnswer created = server.post(QStringLiteral("/api/invoices-pending/"), pendingBody(10, 1));
            // Every occurrence is replaced, so both lines of a split payment name the same
            // invoice. If the creation failed, the id reads as 0 and the payment fails the status
            // check below.
            body.replace("{pending}", QByteArray::number(created.object()["id"].toInteger()));
        }
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!idempotencyKey.isEmpty())
            headers.append({"Idempotency-Key", idempotencyKey});
        // The body goes out as raw bytes, since the padded rows depend on their exact length.
        const HttpAnswer answer = server.send(verb, path, body, "Bearer " + server.token.toUtf8(), headers);
        QVERIFY2(answer.status == status, answer.body.left(300).constData());
        // Covers the 404 row as well as the 400 ones.
        if (status >= 400)
            QVERIFY(!answer.object()["detail"].toString().isEmpty());
    }
};

KORVELL_TEST_MAIN(TestBackOfficeLimits)
#include "tst_backoffice_limits.moc"
