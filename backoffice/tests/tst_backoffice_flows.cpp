// Whole flows through HTTP: pricing, orders to pending invoices to invoices, payments, the
// cash register, the day's costs and the invoice PDF.
#include "back_office_fixture.h"

#include "support/test_main.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {

// The quantity is in sales packs and the price is per single unit: two packs of article 1, sold by
// 10, at a net 85.50 come to 2 x 10 x 85.50 = 1710.00. A negative quantity is passed through
// unchanged, which is how the tests build cancelling lines.
QJsonObject item(qint64 articleId, qint64 quantity, double unitPrice)
{
    return {{"articleId", articleId}, {"quantity", quantity}, {"articleUnitPrice", unitPrice}};
}

// The same body serves both creating and updating a pending invoice. Tests read the default due
// date and the comment back from the answers, so changing either here means changing those
// expectations too.
QJsonObject orderBody(qint64 clientId, const QJsonArray &items, const QString &dueDate = QStringLiteral("28/06/2024"))
{
    return {{"client_id", clientId}, {"items", items}, {"order_id", QJsonValue::Null},
            {"comment", QStringLiteral("Livraison par l'arrière-cour")}, {"due_date", dueDate}};
}

// The document argument is the JSON member to fill, "invoicePendingId" or "invoiceId"; the other
// stays null, so each line points at one document. The amount is text, which lets tests send forms
// such as "1 0.50".
QJsonObject paymentLine(const char *document, qint64 id, qint64 method, const QString &amount)
{
    QJsonObject line{{"invoicePendingId", QJsonValue::Null}, {"invoiceId", QJsonValue::Null},
                     {"payment_method_id", method}, {"payment_amount", amount}};
    // Assigning through operator[] replaces the null set above. A misspelt member name would be
    // inserted as an extra member, leaving both document ids null.
    line[QLatin1String(document)] = id;
    return line;
}

// These ids decide which total an amount lands in: the tests find method 1 under "cash", 2 under
// "check" and 3 under "card", both in payment answers and, for cash and card, in the register.
constexpr qint64 cash = 1, cheque = 2, card = 3;

}  // namespace

// Qt Test runs the private slots as tests, in the order they are declared, and feeds each one the
// rows of the slot of the same name ending in _data. The helpers sit in the plain private section
// so that they are not taken for tests. Apart from two direct database statements, the tests act
// through HTTP requests.
class TestBackOfficeFlows : public QObject
{
    Q_OBJECT

private:
    // Replaced before every test function and every data row, so ids, balances and register totals
    // must not be carried from one test to the next.
    std::unique_ptr<BackOfficeFixture> m_server;

    // Returns the created document, or whatever object came back when creation failed. QCOMPARE
    // cannot be used here because on failure it returns without a value, so the refusal is logged
    // and the caller's own checks then fail on the missing members.
    QJsonObject createPending(qint64 clientId, const QJsonArray &items)
    {
        const HttpAnswer answer = m_server->post(QStringLiteral("/api/invoices-pending/"), orderBody(clientId, items));
        if (answer.status != 201)
            qWarning() << answer.body;
        return answer.object();
    }

    // Posts without a body, as the pending invoice's id in the path is enough. Calling it twice
    // for one pending invoice yields the same invoice, a rule that
    // aPendingInvoiceBecomesANumberedInvoiceOnce checks.
    QJsonObject invoiceFrom(const QJsonObject &pending)
    {
        return m_server->post(QStringLiteral("/api/invoice/frominvoicepending/%1").arg(pending["id"].toInteger()))
            .object();
    }

    // Each call is a fresh reading. Tests keep one from before an operation and compare it with a
    // later one, so a stored object does not follow later payments.
    QJsonObject cashRegister() { return m_server->get(QStringLiteral("/api/cash-register/1")).object(); }

    // Hands back the whole answer rather than its object, since its callers check the status of
    // refused payments as well as accepted ones.
    HttpAnswer pay(qint64 clientId, const QJsonArray &lines)
    {
        return m_server->post(QStringLiteral("/api/payment"), QJsonObject{{"clientId", clientId}, {"paymentLines", lines}});
    }

    // What is still due on one of the client's invoices; "0.00" once it left the unpaid list.
    QString stillDue(qint64 clientId, const QJsonObject &invoice)
    {
        // The list is per client, so the invoice must belong to the client passed in. With another
        // client's number the id would not be found and the result would be "0.00" as well.
        const QJsonArray unpaid = m_server->get(QStringLiteral("/api/invoice/unpaid/client/%1").arg(clientId)).array();
        for (const QJsonValue &candidate : unpaid) {
            if (candidate["id"] == invoice["id"])
                return candidate["remaining_amount"].toString();
        }
        return QStringLiteral("0.00");
    }

    // The balance stays text so that comparisons are exact to the cent and a stored value that is
    // not a number can still be seen, as aBalanceStaysInRangeAndIsNeverReset needs.
    QString balanceOf(qint64 clientId)
    {
        return m_server->get(QStringLiteral("/api/clients/%1").arg(clientId)).object()["balance"].toString();
    }

    // Meant for differences between two readings. A missing member or unreadable text gives 0, and
    // the subtraction can leave binary rounding noise, which QCOMPARE tolerates for doubles
    // through its fuzzy comparison.
    static double amount(const QJsonObject &record, const char *member)
    {
        return record[QLatin1String(member)].toString().toDouble();
    }

private slots:
    // Qt Test calls this before each test function and each data row.
    void init()
    {
        // The new fixture is fully built before the assignment destroys the previous one, so two
        // exist for a moment. Anything the fixture holds exclusively, such as a fixed port, would
        // clash here.
        m_server = std::make_unique<BackOfficeFixture>();
        m_server->logIn();
    }

    // Declared first, so it runs first: when the seed data changes, this failure explains the ones
    // that follow. The expected amounts further down are worked out from these rebates, VAT rates
    // and pack sizes.
    void theSeedIsWhatTheseTestsAssume()
    {
        // Client 1: rebate 10 % then 5 %; client 2: 5 %; client 3: 8 % then 3 % then 2 %; client 4: none.
        const QJsonObject rebate1 = m_server->get(QStringLiteral("/api/clients/1")).object()["rebate"].toObject();
        QCOMPARE(rebate1["amount"].toString(), QStringLiteral("10.00"));
        QCOMPARE(rebate1["cascade_rebates"].toArray().size(), 1);
        const QJsonObject rebate3 = m_server->get(QStringLiteral("/api/clients/3")).object()["rebate"].toObject();
        QCOMPARE(rebate3["cascade_rebates"].toArray().size(), 2);
        // The member is absent rather than null for a client without rebate. Most flows use client
        // 4 for this reason: totals are simply packs x pack size x price, plus VAT.
        QVERIFY(!m_server->get(QStringLiteral("/api/clients/4")).object().contains(QStringLiteral("rebate")));
        // Article 1: VAT code 3 (5.50 %) sold by 10; article 175: VAT code 1 (20.00 %) sold by 1.
        const QJsonObject article1 = m_server->get(QStringLiteral("/api/articles/1")).object();
        QCOMPARE(article1["vat"]["rate"].toString(), QStringLiteral("5.50"));
        QCOMPARE(article1["sales_packaging"].toInt(), 10);
        const QJsonObject article175 = m_server->get(QStringLiteral("/api/articles/175")).object();
        QCOMPARE(article175["vat"]["code"].toString(), QStringLiteral("1"));
        QCOMPARE(article175["sales_packaging"].toInt(), 1);
    }

    // Line totals are net price x 20 units. The rows are chosen so that cutting, rounding and
    // applying the steps in one go give different results where that matters.
    void aPendingInvoiceIsPricedWithTheClientsRebates_data()
    {
        QTest::addColumn<qint64>("clientId");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<QString>("netUnitPrice");
        QTest::addColumn<QString>("lineTotal");
        // Article 1 is sold by packs of 10; quantity 2 packs.
        QTest::newRow("rebate and one cascade step") << qint64(1) << 100.0 << "85.50" << "1710.00";
        // 100.00 less 8 % is 92.00, less 3 % is 89.24, less 2 % is 87.4552, cut to 87.45. Rounding
        // would give 87.46 and a line total of 1749.20.
        QTest::newRow("rebate and two cascade steps, each cut") << qint64(3) << 100.0 << "87.45" << "1749.00";
        // 4.35 less 10 % is 3.915, cut to 3.91; less 5 % is 3.7145, cut to 3.71. Rounding each
        // step would go through 3.92 to 3.72.
        QTest::newRow("each step cut, not rounded") << qint64(1) << 4.35 << "3.71" << "74.20";
        QTest::newRow("one rebate") << qint64(2) << 4.35 << "4.13" << "82.60";
        // Without a rebate the third decimal survives: 20 x 12.349 = 246.98, whereas a price cut
        // to 12.34 would give 246.80.
        QTest::newRow("no rebate: price kept") << qint64(4) << 12.349 << "12.349" << "246.98";
    }

    void aPendingInvoiceIsPricedWithTheClientsRebates()
    {
        QFETCH(qint64, clientId);
        QFETCH(double, unitPrice);
        QFETCH(QString, netUnitPrice);
        QFETCH(QString, lineTotal);
        const QJsonObject pending = createPending(clientId, {item(1, 2, unitPrice)});
        const QJsonObject line = pending["lines"][0].toObject();
        QCOMPARE(line["net_unit_price"].toString(), netUnitPrice);
        QCOMPARE(line["total_without_tax"].toString(), lineTotal);
        // The line keeps the number of packs, 2, and not the 20 units used for pricing.
        QCOMPARE(line["quantity"].toString(), QStringLiteral("2"));
        QCOMPARE(pending["total_without_tax"].toString(), lineTotal);
    }

    // The suffix of each member is the VAT code. Code 3 gets 30.00 - 10.00 = 20.00, with 1.10 of
    // VAT at 5.5 %; code 1 gets 10.01, whose 20 % is 2.002 and so 2.00. The document's totals are
    // the sums over the codes: 30.01 + 3.10 = 33.11.
    void vatIsTotalledPerVatCode()
    {
        // 3 packs of 10 at 1.00 (5.5 %) and a negative line cancelling one of them, plus 10.01 at 20 %.
        const QJsonObject pending = createPending(4, {item(1, 3, 1.0), item(1, -1, 1.0), item(175, 1, 10.01)});
        QCOMPARE(pending["amount_without_tax_3"].toString(), QStringLiteral("20.00"));
        QCOMPARE(pending["amount_vat_3"].toString(), QStringLiteral("1.10"));
        QCOMPARE(pending["amount_without_tax_1"].toString(), QStringLiteral("10.01"));
        QCOMPARE(pending["amount_vat_1"].toString(), QStringLiteral("2.00"));
        // A code with no line still appears in the answer, at zero.
        QCOMPARE(pending["amount_without_tax_2"].toString(), QStringLiteral("0.00"));
        QCOMPARE(pending["total_without_tax"].toString(), QStringLiteral("30.01"));
        QCOMPARE(pending["total_vat"].toString(), QStringLiteral("3.10"));
        QCOMPARE(pending["total_with_tax"].toString(), QStringLiteral("33.11"));
        QCOMPARE(pending["due_date"].toString(), QStringLiteral("28/06/2024"));
        QCOMPARE(pending["comment"].toString(), QStringLiteral("Livraison par l'arrière-cour"));
    }

    void updatingAPendingInvoiceReplacesItsLines()
    {
        const QJsonObject created = createPending(4, {item(1, 1, 1.0), item(175, 1, 10.0)});
        const qint64 id = created["id"].toInteger();
        // The body carries the complete new list: the two original lines give way to a single one,
        // so the total is 3 x 10.00 plus 20 % = 36.00. Had the lines been added, article 1 would
        // still count.
        const HttpAnswer updated = m_server->put(QStringLiteral("/api/invoices-pending/%1").arg(id),
                                                 orderBody(4, {item(175, 3, 10.0)}));
        QCOMPARE(updated.status, 200);
        QCOMPARE(updated.object()["id"].toInteger(), id);
        QCOMPARE(updated.object()["lines"].toArray().size(), 1);
        QCOMPARE(updated.object()["total_with_tax"].toString(), QStringLiteral("36.00"));

        // Called for its effect alone. Once invoiced, the pending document is frozen, and the same
        // kind of update that just succeeded is answered with 409 and a reason.
        invoiceFrom(created);
        const HttpAnswer late = m_server->put(QStringLiteral("/api/invoices-pending/%1").arg(id),
                                              orderBody(4, {item(175, 1, 10.0)}));
        QCOMPARE(late.status, 409);
        QVERIFY(!late.object()["detail"].toString().isEmpty());
    }

    void anOrderBecomesAPendingInvoiceOnce()
    {
        const QJsonArray waiting = m_server->get(QStringLiteral("/api/orders/client/3")).array();
        // More than one order must be waiting, so that the final count, one fewer, still leaves a
        // list with something in it.
        QVERIFY(waiting.size() > 1);
        const QJsonObject order = waiting[0].toObject();
        // The order must not have been converted yet, otherwise the first request below would
        // merely return an existing pending invoice.
        QVERIFY(order["invoice_pending_id"].isNull());

        const QString path = QStringLiteral("/api/invoices-pending/create-from-order/%1").arg(order["id"].toInteger());
        const HttpAnswer first = m_server->post(path);
        // Conversion answers 200, not the 201 of a direct creation, on the first request too.
        QCOMPARE(first.status, 200);
        const QJsonObject pending = first.object();
        QCOMPARE(pending["client_id"].toInteger(), 3);
        QCOMPARE(pending["total_with_tax"].toString(), order["total_with_tax"].toString());
        QCOMPARE(pending["lines"].toArray().size(), order["lines"].toArray().size());

        // The order is marked, and asking again gives the same pending invoice.
        QCOMPARE(m_server->post(path).object()["id"].toInteger(), pending["id"].toInteger());
        const QJsonArray after = m_server->get(QStringLiteral("/api/orders/client/3")).array();
        const auto marked = std::find_if(after.begin(), after.end(), [&](const QJsonValue &o) {
            return o["id"] == order["id"];
        });
        // Checked before the iterator is used: QVERIFY leaves the function on failure, so the end
        // iterator is not dereferenced below. It also shows that an order stays in the waiting
        // list while its invoice is still pending.
        QVERIFY(marked != after.end());
        QCOMPARE((*marked).toObject()["invoice_pending_id"].toInteger(), pending["id"].toInteger());
        QCOMPARE((*marked).toObject()["invoice_pending_code"].toString(), pending["invoice_number"].toString());

        // Once invoiced, the order no longer waits.
        invoiceFrom(pending);
        // Conversion alone left the order in the list; invoicing is what removes it, and no other
        // order goes with it.
        QCOMPARE(m_server->get(QStringLiteral("/api/orders/client/3")).array().size(), waiting.size() - 1);
    }

    void aPendingInvoiceBecomesANumberedInvoiceOnce()
    {
        const QJsonObject pending = createPending(4, {item(175, 2, 10.0)});
        const QJsonObject invoice = invoiceFrom(pending);
        QVERIFY(invoice["number"].toString().startsWith(QLatin1String("FA2024-")));
        // The fixture's clock stands at 14 June 2024, which gives both this date and the year in
        // the number. The due date is carried over from the pending invoice.
        QCOMPARE(invoice["date"].toString(), QStringLiteral("14/06/2024"));
        QCOMPARE(invoice["due_date"].toString(), QStringLiteral("28/06/2024"));
        QCOMPARE(invoice["total_with_tax"].toString(), QStringLiteral("24.00"));
        QCOMPARE(invoice["remaining_amount"].toString(), QStringLiteral("24.00"));
        // A second request for the same pending invoice returns the existing invoice, so a
        // repeated click does not use up another number.
        QCOMPARE(invoiceFrom(pending)["id"], invoice["id"]);

        const QJsonArray unpaid = m_server->get(QStringLiteral("/api/invoice/unpaid/client/4")).array();
        QVERIFY(std::any_of(unpaid.begin(), unpaid.end(), [&](const QJsonValue &i) { return i["id"] == invoice["id"]; }));
        // Looks through the open pending invoices of every client listed, as an invoiced document
        // must be gone from all of them.
        for (const QJsonValue &client : m_server->get(QStringLiteral("/api/orders/clients")).array()) {
            for (const QJsonValue &open : client["invoices_pending"].toArray())
                QVERIFY(open["id"] != pending["id"]);
        }
    }

    void aSaleIsPaidWithTwoMethodsAndMovesTheCashRegister()
    {
        const QJsonObject before = cashRegister();
        // Article 1 gives 30.00 + 1.65 and article 175 gives 10.01 + 2.00, hence 43.66. The two
        // payment lines below, 20.00 and 23.66, settle it exactly, leaving neither a remainder nor
        // cash to hand back.
        const QJsonObject pending = createPending(4, {item(1, 3, 1.0), item(175, 1, 10.01)});  // 43.66 TTC
        const QJsonObject invoice = invoiceFrom(pending);
        QCOMPARE(invoice["total_with_tax"].toString(), QStringLiteral("43.66"));

        // The cash amount is sent as "20" without decimals and comes back as "20.00": whole
        // amounts are accepted and answers use two decimals.
        const HttpAnswer answer = m_server->post(
            QStringLiteral("/api/payment"),
            QJsonObject{{"clientId", 4},
                        {"paymentLines", QJsonArray{paymentLine("invoiceId", invoice["id"].toInteger(), cash, "20"),
                                                    paymentLine("invoiceId", invoice["id"].toInteger(), card, "23.66")}}});
        QCOMPARE(answer.status, 201);
        const QJsonObject payment = answer.object();
        QCOMPARE(payment["remaining_amount"].toString(), QStringLiteral("0.00"));
        QCOMPARE(payment["cash"].toString(), QStringLiteral("20.00"));
        QCOMPARE(payment["card"].toString(), QStringLiteral("23.66"));
        QCOMPARE(payment["check"].toString(), QStringLiteral("0.00"));
        QCOMPARE(payment["cash_overflow"].toString(), QStringLiteral("0.00"));
        QCOMPARE(payment["payment_date"].toString(), QStringLiteral("14/06/2024"));

        const QJsonArray unpaid = m_server->get(QStringLiteral("/api/invoice/unpaid/client/4")).array();
        // A fully paid invoice leaves the unpaid list instead of staying there with 0.00.
        QVERIFY(std::none_of(unpaid.begin(), unpaid.end(), [&](const QJsonValue &i) { return i["id"] == invoice["id"]; }));
        QCOMPARE(m_server->get(QStringLiteral("/api/clients/4")).object()["last_payment_date"].toString(),
                 QStringLiteral("14/06/2024"));

        const QJsonObject after = cashRegister();
        // Payments are compared as differences, so amounts already in the register would not
        // matter. The total_with_tax check further down is absolute and relies on this being the
        // day's one invoice.
        QCOMPARE(amount(after, "cash") - amount(before, "cash"), 20.0);
        QCOMPARE(amount(after, "card") - amount(before, "card"), 23.66);
        QCOMPARE(amount(after, "total_payments") - amount(before, "total_payments"), 43.66);
        QCOMPARE(amount(after, "amount_without_tax_3") - amount(before, "amount_without_tax_3"), 30.0);
        QCOMPARE(amount(after, "amount_vat_1") - amount(before, "amount_vat_1"), 2.0);
        QCOMPARE(after["total_with_tax"].toString(), QStringLiteral("43.66"));
    }

    // A payment retried with the key of its first attempt is recorded once and answered with the
    // first answer. The key names one request: sent with another body it is refused. A refused
    // request changed nothing, so its key stays free for the corrected one.
    void aRepeatedKeyGetsTheFirstAnswerAgain()
    {
        const QJsonObject invoice = invoiceFrom(createPending(4, {item(1, 3, 1.0)}));
        // Builds the body as bytes, so a retry sends exactly what the first attempt sent. The
        // invoice is for 31.65, which leaves it open through the three payments of 1.00.
        const auto body = [&](qint64 invoiceId, const char *amount) {
            return QJsonDocument(QJsonObject{{"clientId", 4},
                                             {"paymentLines", QJsonArray{paymentLine("invoiceId", invoiceId, cash, amount)}}})
                .toJson(QJsonDocument::Compact);
        };
        // Hides the member function of the same name because these requests need an extra header;
        // going through send() means the session token has to be given explicitly.
        const auto pay = [&](const QByteArray &key, const QByteArray &payment) {
            return m_server->send("POST", QStringLiteral("/api/payment"), payment, "Bearer " + m_server->token.toUtf8(),
                                  {{"Idempotency-Key", key}});
        };
        const qint64 id = invoice["id"].toInteger();
        const QJsonObject before = cashRegister();

        const HttpAnswer first = pay("key-1", body(id, "1.00"));
        const HttpAnswer retried = pay("key-1", body(id, "1.00"));
        QCOMPARE(first.status, 201);
        QCOMPARE(retried.status, 201);
        // The whole body is compared, so the retry returns the recorded answer, and the register
        // below moves by 1.00 rather than 2.00.
        QCOMPARE(retried.body, first.body);
        QCOMPARE(amount(cashRegister(), "cash") - amount(before, "cash"), 1.0);

        QCOMPARE(pay("key-1", body(id, "2.00")).status, 422);
        // An unknown invoice refuses this request, and the next line reuses key-2 with a different
        // body successfully. Compare key-1, already tied to an accepted payment, where another
        // body gets 422.
        QCOMPARE(pay("key-2", body(99999, "1.00")).status, 404);
        QCOMPARE(pay("key-2", body(id, "1.00")).status, 201);
        // The same body under a new key is a new payment: the key identifies a retry, not the
        // content. Keys 1, 2 and 3 each count once, hence 3.00 in the register.
        QCOMPARE(pay("key-3", body(id, "1.00")).status, 201);
        QCOMPARE(amount(cashRegister(), "cash") - amount(before, "cash"), 3.0);
        // A key of 300 characters is refused as malformed, before any question of whether it was
        // seen.
        QCOMPARE(pay(QByteArray(300, 'k'), body(id, "1.00")).status, 400);
    }

    // For cash, the recorded amount is what was due and the excess goes to cash_overflow: 50.00 -
    // 24.00 = 26.00. The register therefore rises by what stays in the drawer, not by what was
    // handed over.
    void cashGivenBeyondWhatIsDueIsHandedBack()
    {
        // A pending invoice paid at once becomes an invoice; 50 in cash for 24.00 due.
        const QJsonObject pending = createPending(4, {item(175, 2, 10.0)});
        const QJsonObject payment =
            m_server->post(QStringLiteral("/api/payment"),
                           QJsonObject{{"clientId", 4},
                                       {"paymentLines", QJsonArray{paymentLine("invoicePendingId", pending["id"].toInteger(),
                                                                               cash, "50.00")}}})
                .object();
        QCOMPARE(payment["cash"].toString(), QStringLiteral("24.00"));
        QCOMPARE(payment["cash_overflow"].toString(), QStringLiteral("26.00"));
        QCOMPARE(payment["remaining_amount"].toString(), QStringLiteral("0.00"));
        QCOMPARE(cashRegister()["cash"].toString(), QStringLiteral("24.00"));
        // The pending invoice remains readable by its id after payment has turned it into an
        // invoice.
        QCOMPARE(m_server->get(QStringLiteral("/api/invoices-pending/%1").arg(pending["id"].toInteger())).status, 200);
    }

    // Unlike cash, a card surplus is not handed back: the full 15.50 is recorded, cash_overflow
    // stays at zero, and 15.50 - 12.00 = 3.50 is added to the client's balance.
    void aSurplusByCardBecomesTheClientsCredit()
    {
        const QJsonObject invoice = invoiceFrom(createPending(4, {item(175, 1, 10.0)}));  // 12.00
        const QJsonObject payment =
            m_server->post(QStringLiteral("/api/payment"),
                           QJsonObject{{"clientId", 4},
                                       {"paymentLines", QJsonArray{paymentLine("invoiceId", invoice["id"].toInteger(),
                                                                               card, "15.50")}}})
                .object();
        QCOMPARE(payment["cash_overflow"].toString(), QStringLiteral("0.00"));
        QCOMPARE(payment["card"].toString(), QStringLiteral("15.50"));
        QCOMPARE(m_server->get(QStringLiteral("/api/clients/4")).object()["balance"].toString(), QStringLiteral("3.50"));
    }

    // Each line settles the document it names. The cheque clears the first invoice and the cash
    // leaves 24.00 - 10.50 = 13.50 on the second, which is also the remainder given for the
    // payment as a whole.
    void aPaymentIsSpreadLineByLineOverInvoices()
    {
        const QJsonObject first = invoiceFrom(createPending(4, {item(175, 5, 10.0)}));   // 60.00
        const QJsonObject second = invoiceFrom(createPending(4, {item(175, 2, 10.0)}));  // 24.00
        const QJsonObject payment =
            m_server->post(QStringLiteral("/api/payment"),
                           QJsonObject{{"clientId", 4},
                                       {"paymentLines",
                                        QJsonArray{paymentLine("invoiceId", first["id"].toInteger(), cheque, "60.00"),
                                                   paymentLine("invoiceId", second["id"].toInteger(), cash, "1 0.50")}}})
                .object();
        QCOMPARE(payment["check"].toString(), QStringLiteral("60.00"));
        QCOMPARE(payment["cash"].toString(), QStringLiteral("10.50"));
        QCOMPARE(payment["remaining_amount"].toString(), QStringLiteral("13.50"));
        const QJsonArray unpaid = m_server->get(QStringLiteral("/api/invoice/unpaid/client/4")).array();
        const auto left = std::find_if(unpaid.begin(), unpaid.end(), [&](const QJsonValue &i) { return i["id"] == second["id"]; });
        QVERIFY(left != unpaid.end());
        QCOMPARE((*left).toObject()["remaining_amount"].toString(), QStringLiteral("13.50"));
        QVERIFY(std::none_of(unpaid.begin(), unpaid.end(), [&](const QJsonValue &i) { return i["id"] == first["id"]; }));
    }

    // The first line is valid and would settle the invoice by itself; the unknown document on the
    // second must undo it. The invoice still owing 12.00 and the unchanged register show that
    // nothing was kept.
    void aRefusedPaymentChangesNothing()
    {
        const QJsonObject invoice = invoiceFrom(createPending(4, {item(175, 1, 10.0)}));
        const QJsonObject before = cashRegister();
        const HttpAnswer refused = m_server->post(
            QStringLiteral("/api/payment"),
            QJsonObject{{"clientId", 4},
                        {"paymentLines", QJsonArray{paymentLine("invoiceId", invoice["id"].toInteger(), cash, "12.00"),
                                                    paymentLine("invoiceId", 99999, cash, "5.00")}}});
        QCOMPARE(refused.status, 404);
        // The invoice exists but belongs to client 4, so naming client 3 is answered with 400, not
        // the 404 of an unknown document.
        const HttpAnswer otherClients = m_server->post(
            QStringLiteral("/api/payment"),
            QJsonObject{{"clientId", 3},
                        {"paymentLines", QJsonArray{paymentLine("invoiceId", invoice["id"].toInteger(), cash, "12.00")}}});
        QCOMPARE(otherClients.status, 400);

        const QJsonArray unpaid = m_server->get(QStringLiteral("/api/invoice/unpaid/client/4")).array();
        const auto still = std::find_if(unpaid.begin(), unpaid.end(), [&](const QJsonValue &i) { return i["id"] == invoice["id"]; });
        QVERIFY(still != unpaid.end());
        QCOMPARE((*still).toObject()["remaining_amount"].toString(), QStringLiteral("12.00"));
        QCOMPARE(cashRegister()["total_payments"], before["total_payments"]);
    }

    // Every amount is written to the cent and positive: one line that is not refuses the whole
    // payment, the lines before it included.
    void aPaymentAmountNotWrittenToTheCentIsRefusedWhole_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::newRow("negative") << QJsonValue("-5.00");
        QTest::newRow("zero") << QJsonValue("0,00");
        QTest::newRow("half a cent") << QJsonValue("0.005");
        QTest::newRow("three decimals after a comma") << QJsonValue("12,345");
        QTest::newRow("letters") << QJsonValue("douze");
        QTest::newRow("exponent") << QJsonValue("1e3");
        QTest::newRow("empty") << QJsonValue("");
        QTest::newRow("negative number") << QJsonValue(-5);
        QTest::newRow("number with three decimals") << QJsonValue(0.005);
        QTest::newRow("boolean") << QJsonValue(true);
    }

    void aPaymentAmountNotWrittenToTheCentIsRefusedWhole()
    {
        QFETCH(QJsonValue, amount);
        const QJsonObject invoice = invoiceFrom(createPending(4, {item(175, 1, 10.0)}));  // 12.00
        const QJsonObject before = cashRegister();
        // paymentLine() takes text, so the line is built with an empty amount that the raw JSON
        // value then replaces, keeping its type.
        QJsonObject bad = paymentLine("invoiceId", invoice["id"].toInteger(), cash, QString());
        bad["payment_amount"] = amount;
        // The valid 5.00 comes first on purpose: if lines were recorded as they were read, the
        // invoice would drop to 7.00 before the second was refused.
        const HttpAnswer refused = pay(4, {paymentLine("invoiceId", invoice["id"].toInteger(), card, "5.00"), bad});
        QCOMPARE(refused.status, 422);
        // Lines are numbered from 1 in the message, so the bad second line is "Ligne 2". The
        // answer's body is printed if the check fails.
        QVERIFY2(refused.object()["detail"].toString().contains(QStringLiteral("Ligne 2")), refused.body.constData());
        QCOMPARE(stillDue(4, invoice), QStringLiteral("12.00"));
        QCOMPARE(cashRegister()["total_payments"], before["total_payments"]);
    }

    // Paying a settled document again records nothing; within one payment, a line beyond what an
    // earlier line settled is a surplus (credit), as meant.
    void aSettledDocumentTakesNoFurtherPayment()
    {
        const qint64 pendingId = createPending(4, {item(175, 1, 10.0)})["id"].toInteger();  // 12.00
        const QJsonArray payThePending{paymentLine("invoicePendingId", pendingId, cash, "12.00")};
        QCOMPARE(pay(4, payThePending).status, 201);
        const QJsonObject before = cashRegister();
        // The same pending invoice id is used again although it has since become an invoice: the
        // payment still finds the settled document and answers 409.
        const HttpAnswer again = pay(4, payThePending);
        QCOMPARE(again.status, 409);
        QVERIFY(!again.object()["detail"].toString().isEmpty());
        QCOMPARE(cashRegister()["total_payments"], before["total_payments"]);

        const QJsonObject invoice = invoiceFrom(createPending(4, {item(175, 1, 10.0)}));
        // The cash line settles the 12.00 due, so the card line of 3.00 finds nothing left and
        // goes entirely to the balance. The document was still open when the request arrived,
        // which is why this is not a 409.
        const HttpAnswer twoLines = pay(4, {paymentLine("invoiceId", invoice["id"].toInteger(), cash, "12.00"),
                                            paymentLine("invoiceId", invoice["id"].toInteger(), card, "3.00")});
        QCOMPARE(twoLines.status, 201);
        QCOMPARE(balanceOf(4), QStringLiteral("3.00"));
    }

    // A credit balance goes up to the largest amount and no further, and a stored balance is
    // never taken for 0.
    void aBalanceStaysInRangeAndIsNeverReset()
    {
        // Each call creates another invoice of 12.00 for client 4, giving the following payments a
        // document that is still open.
        const auto invoiceId = [&] { return invoiceFrom(createPending(4, {item(175, 1, 10.0)}))["id"].toInteger(); };
        const qint64 first = invoiceId();  // 12.00
        // Each amount is acceptable alone, as the next request shows, but together they would
        // leave a credit of 1999999988.00, above the limit.
        QCOMPARE(pay(4, {paymentLine("invoiceId", first, card, "1000000000"),
                         paymentLine("invoiceId", first, card, "1000000000")}).status, 400);
        QCOMPARE(pay(4, {paymentLine("invoiceId", first, card, "1000000000")}).status, 201);
        QCOMPARE(balanceOf(4), QStringLiteral("999999988.00"));
        // 24.00 on an invoice of 12.00 adds 12.00 to 999999988.00 and reaches the limit exactly,
        // which is still allowed.
        QCOMPARE(pay(4, {paymentLine("invoiceId", invoiceId(), card, "24.00")}).status, 201);
        QCOMPARE(balanceOf(4), QStringLiteral("1000000000.00"));

        const qint64 third = invoiceId();
        // One cent of surplus is enough to pass the limit. The payment of 1.00 that follows is
        // accepted because it creates no surplus, even with the balance full.
        const HttpAnswer beyond = pay(4, {paymentLine("invoiceId", third, card, "12.01")});
        QCOMPARE(beyond.status, 400);
        QVERIFY(!beyond.object()["detail"].toString().isEmpty());
        QCOMPARE(pay(4, {paymentLine("invoiceId", third, card, "1.00")}).status, 201);
        QCOMPARE(balanceOf(4), QStringLiteral("1000000000.00"));

        // Written directly to the database, as the text could not come from a payment. The invoice
        // still owes 11.00, so paying 20.00 has to add 9.00 to a balance that cannot be read; the
        // request fails and the stored text is left alone.
        m_server->database().run(QStringLiteral("UPDATE clients SET balance = 'illisible' WHERE id = 4"));
        QCOMPARE(pay(4, {paymentLine("invoiceId", third, card, "20.00")}).status, 500);
        QCOMPARE(balanceOf(4), QStringLiteral("illisible"));
    }

    // A document is never worth less than nothing: no negative price, and a negative quantity
    // only cancels lines above it of the same article at the same price (the cash desk's delete
    // lines), so that paying one can never turn into a refund.
    void aNegativeLineOnlyCancelsALineAboveIt_data()
    {
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<int>("status");
        QTest::newRow("negative price") << QJsonArray{item(175, 10, -1.0)} << 400;
        QTest::newRow("negative quantity alone") << QJsonArray{item(175, -10, 1.0)} << 400;
        QTest::newRow("cancelling more than above") << QJsonArray{item(175, 2, 1.0), item(175, -3, 1.0)} << 400;
        QTest::newRow("cancelling at another price") << QJsonArray{item(175, 2, 1.0), item(175, -2, 2.0)} << 400;
        QTest::newRow("cancelling another article") << QJsonArray{item(175, 2, 1.0), item(1, -1, 1.0)} << 400;
        QTest::newRow("cancelling a line below") << QJsonArray{item(175, -2, 1.0), item(175, 2, 1.0)} << 400;
        // The first two lines cancel out to zero, and the document is accepted with article 1 as
        // its remaining value.
        QTest::newRow("a delete line under its line")
            << QJsonArray{item(175, 2, 1.0), item(175, -2, 1.0), item(1, 1, 1.0)} << 201;
        QTest::newRow("a free article") << QJsonArray{item(175, 1, 0.0)} << 201;
    }

    void aNegativeLineOnlyCancelsALineAboveIt()
    {
        QFETCH(QJsonArray, items);
        QFETCH(int, status);
        const HttpAnswer answer = m_server->post(QStringLiteral("/api/invoices-pending/"), orderBody(4, items));
        QCOMPARE(answer.status, status);
        if (status == 201)
            QVERIFY(!answer.object()["total_with_tax"].toString().startsWith(QLatin1Char('-')));
        else
            QVERIFY(!answer.object()["detail"].toString().isEmpty());
    }

    // The day's sums are formed wide enough for any number of invoices: SQLite's SUM would stop
    // with an overflow and leave the register unreadable for the rest of the day.
    void theDaysSumsNeverOverflow()
    {
        // Two amounts of 4000000000000000000 still fit in a signed 64-bit integer, whose limit is
        // about 9.22 x 10^18; the third brings the sum to 12 x 10^18 and past it.
        for (int i = 0; i < 3; ++i)
            invoiceFrom(createPending(4, {item(175, 1, 10.0)}));
        const QString today = QStringLiteral("2024-06-14");
        m_server->database().run(QStringLiteral("UPDATE invoices SET total_without_tax = 4000000000000000000,"
                                                " remaining_amount = 4000000000000000000 WHERE issued_on = ?"),
                                 {today});
        // Counted rather than assumed to be 3, because the update above touches every invoice
        // issued that day.
        const qint64 count = m_server->database()
                                 .scalar(QStringLiteral("SELECT COUNT(*) FROM invoices WHERE issued_on = ?"), {today})
                                 .toLongLong();
        const HttpAnswer answer = m_server->get(QStringLiteral("/api/cash-register/1"));
        QCOMPARE(answer.status, 200);
        // The expected sum is assembled as text since it does not fit in a qint64: three invoices
        // give 12 followed by the zeros. Dates are stored as year-month-day, unlike the
        // day/month/year form of the answers.
        const QString sum = QString::number(count * 4) + QStringLiteral("0000000000000000.00");
        QCOMPARE(answer.object()["total_without_tax"].toString(), sum);
        QCOMPARE(answer.object()["unpaid"].toString(), sum);
    }

    // A cost's VAT is a part of its amount, and neither is negative.
    void anImpossibleCostIsRefused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<int>("status");
        QTest::newRow("VAT above the amount") << "10" << "500" << 400;
        QTest::newRow("negative amount") << "-5" << "" << 400;
        QTest::newRow("negative VAT") << "10" << "-1" << 400;
        QTest::newRow("VAT equal to the amount") << "10" << "10" << 200;
        QTest::newRow("nothing spent") << "0" << "" << 200;
    }

    void anImpossibleCostIsRefused()
    {
        QFETCH(QString, amount);
        QFETCH(QString, vat);
        QFETCH(int, status);
        const QJsonArray rows{QJsonObject{{"code", "F01"}, {"designation", "Stylos"}, {"piece_number", "A-1"},
                                          {"amount", amount}, {"tax_rate", "20"}, {"tax_amount", vat}}};
        const QJsonObject before = cashRegister();
        const HttpAnswer answer = m_server->put(QStringLiteral("/api/costs"), rows);
        QCOMPARE(answer.status, status);
        if (status == 400) {
            QVERIFY(!answer.object()["detail"].toString().isEmpty());
            // Checked for refusals only, since an accepted cost may well change the register's
            // fees.
            QCOMPARE(cashRegister()["fees_ht"], before["fees_ht"]);
        }
    }

    // The first row leaves its description, rate and VAT to be filled in from its code, the second
    // is entirely blank and is dropped, and the third gives everything itself. Hence two lines
    // from three rows.
    void theDaysCostsAreReplaced()
    {
        const QJsonArray rows{
            QJsonObject{{"code", "F01"}, {"designation", QJsonValue::Null}, {"piece_number", "A-17"},
                        {"amount", "12,50"}, {"tax_rate", QJsonValue::Null}, {"tax_amount", QJsonValue::Null}},
            QJsonObject{{"code", ""}, {"designation", ""}, {"piece_number", ""}, {"amount", ""}, {"tax_rate", ""},
                        {"tax_amount", ""}},
            QJsonObject{{"code", "F06"}, {"designation", "Déjeuner fournisseur"}, {"piece_number", "A-18"},
                        {"amount", "33.00"}, {"tax_rate", "10"}, {"tax_amount", "3.00"}},
        };
        QCOMPARE(m_server->put(QStringLiteral("/api/costs"), rows).status, 200);

        const QJsonArray lines = m_server->get(QStringLiteral("/api/cash-register-lines/current")).array();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]["cost_code"].toString(), QStringLiteral("F01"));
        QCOMPARE(lines[0]["description"].toString(), QStringLiteral("Fournitures de bureau"));
        QCOMPARE(lines[0]["amount"].toString(), QStringLiteral("12.50"));
        QCOMPARE(lines[0]["vat_rate"].toString(), QStringLiteral("20.00"));
        QCOMPARE(lines[0]["vat_code"].toString(), QStringLiteral("1"));
        // The amount includes VAT, so the tax is taken out of it: 12.50 x 20 / 120 = 2.083, giving
        // 2.08. Taking 20 % of 12.50 would give 2.50.
        QCOMPARE(lines[0]["vat_amount"].toString(), QStringLiteral("2.08"));
        QCOMPARE(lines[1]["description"].toString(), QStringLiteral("Déjeuner fournisseur"));
        QCOMPARE(lines[1]["vat_code"].toString(), QStringLiteral("2"));
        QCOMPARE(lines[1]["no_piece"].toString(), QStringLiteral("A-18"));
        // The sum with tax of both lines, 12.50 + 33.00.
        QCOMPARE(cashRegister()["fees_ttc"].toString(), QStringLiteral("45.50"));

        // A refused list leaves the day's lines as they were.
        const QJsonArray bad{QJsonObject{{"code", "F01"}, {"amount", "beaucoup"}}};
        QCOMPARE(m_server->put(QStringLiteral("/api/costs"), bad).status, 400);
        QCOMPARE(m_server->get(QStringLiteral("/api/cash-register-lines/current")).array().size(), 2);

        // Tomorrow starts with no line.
        m_server->now = m_server->now.addDays(1);
        QCOMPARE(m_server->get(QStringLiteral("/api/cash-register-lines/current")).array().size(), 0);
    }

    // Client 1 and two VAT rates make the document go through rebates and several tax totals. The
    // checks cover the type, the leading PDF signature and a minimum size, not the text on the
    // page.
    void anInvoiceDownloadsAsAPdf()
    {
        const QJsonObject invoice = invoiceFrom(createPending(1, {item(1, 2, 100.0), item(175, 1, 10.0)}));
        const HttpAnswer pdf = m_server->get(QStringLiteral("/api/invoice/download/%1").arg(invoice["id"].toInteger()));
        QCOMPARE(pdf.status, 200);
        QCOMPARE(pdf.contentType, QByteArray("application/pdf"));
        QVERIFY(pdf.body.startsWith("%PDF"));
        QVERIFY(pdf.body.size() > 1000);
    }
};

KORVELL_TEST_MAIN(TestBackOfficeFlows)
#include "tst_backoffice_flows.moc"
