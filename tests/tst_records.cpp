/*
 * Checks how JSON records from the back-office are read, how strict that reading is, and what the
 * records compute or write back. The fixtures hold a valid answer for each record in the reader
 * table; changed() alters a single member of a copy, a RecordReader looked up by name reads the
 * result, and failureOf() turns a thrown AppError into a value to compare. The strictness tests
 * blame a failure on that single change, so they depend on the fixtures being valid as they stand.
 * The later tests check field values, defaults, amounts left to pay and the exact text of request
 * bodies.
 */
#include "core/app_error.h"
#include "models/article.h"
#include "models/cash_register.h"
#include "models/cash_register_line.h"
#include "models/client.h"
#include "models/cost.h"
#include "models/generic_line.h"
#include "models/invoice.h"
#include "models/invoice_pending.h"
#include "models/order.h"
#include "models/order_dto.h"
#include "models/payment.h"
#include "models/payment_dto.h"
#include "models/payment_type.h"
#include "models/rebate.h"
#include "models/store.h"
#include "models/vat.h"
#include "support/test_main.h"

#include <QHash>
#include <QTest>

#include <functional>
#include <map>
#include <unordered_map>

// Answers as the back-office sends them; each test changes one member at a time.
namespace fixtures {

const char* const store = R"({
  "id": 7, "client_id": 42, "client_code": "C0042", "code": "M01", "name": "Martin Croix-Rousse",
  "city": "Lyon", "vat_number": null, "siret": "12345678900020", "address": "3 rue de la République",
  "address_complementary": null, "zip_code": "69002", "country_code": "FR", "phone": null, "email": null
})";

// One step id is a number and the other a text, so reading the list covers both: they come out as
// "1" and "B".
const char* const rebate = R"({
  "id": 3, "code": "REM5", "amount": "5.00",
  "cascade_rebates": [{"id": 1, "rebate_id": 3, "amount": "2.00"}, {"id": "B", "rebate_id": 3, "amount": "1.50"}]
})";

const char* const vat = R"({"rate": "5.50", "code": "2"})";

// The id is a number here but is read as the text "1201". Price and VAT rate are texts, while
// sales_packaging is an integer.
const char* const article = R"({
  "id": 1201, "name": "Farine T65 25 kg", "price": "18.40", "code": "FAR65", "sales_packaging": 10,
  "vat": {"rate": "5.50", "code": "2"}
})";

// The amounts agree with each other and with the order around them: 3 × 18.40 = 55.20, and 5.5 %
// of that is 3.036, hence the order's total_vat of 3.04 and total_with_tax of 58.24. The quantity
// is a text, unlike article_packaging and no_item. The nested vat repeats vat_code and rate and is
// required in its own right.
const char* const orderLine = R"({
  "id": 501, "order_id": 90, "order_number": "CMD-0090", "article_id": 1201, "article_code": "FAR65",
  "article_name": "Farine T65 25 kg", "article_packaging": 10, "quantity": "3", "vat_code": "2", "rate": "5.50",
  "unit_price_without_tax": "18.40", "total_without_tax": "55.20", "no_item": 1,
  "created_at": "2025-03-10 09:15:00", "vat": {"rate": "5.50", "code": "2"}
})";

const char* const pendingLine = R"({
  "id": 601, "invoice_id": 310, "invoice_number": "FA-0310", "reference": null, "article_id": 1201,
  "article_code": "FAR65", "article_name": "Farine T65 25 kg", "article_packaging": 10, "quantity": "3",
  "vat_code": "2", "rate": "5.50", "unit_price_without_tax": "18.40", "total_without_tax": "55.20", "no_item": 1,
  "created_at": "2025-03-10 09:20:00", "vat": {"rate": "5.50", "code": "2"}
})";

// A syntax error in a fixture throws the JSON library's own exception, not an AppError, so
// failureOf() lets it through and the test fails instead of counting it as a rejected record.
Json parse(const char* text) {
    return Json::parse(text);
}

// Builds a new value on each call, so a test can edit its copy freely. The line is inserted after
// parsing, which lets the same line text serve alone and inside the order.
Json order() {
    Json order = parse(R"({
      "id": 90, "invoice_pending_id": null, "number": "CMD-0090", "created_at": "2025-03-10 09:15:00",
      "total_with_tax": "58.24", "client_id": 42, "client_name": "Boulangerie Martin", "client_code": "C0042",
      "total_without_tax": "55.20", "total_vat": "3.04", "currency": "EUR", "paid": 0,
      "invoice_pending_code": null, "comment": "Livrer avant 8h"
    })");
    order["lines"] = Json::array({parse(orderLine)});
    return order;
}

// Of the four numbered amount slots only the second carries money, 55.20 and 3.04, to match a line
// with VAT code 2. Slot 1 holds zero texts and slots 3 and 4 are null, so both ways of saying
// nothing are read. Here paid is the floating 0.0, while the order has the integer 0.
Json invoicePending() {
    Json pending = parse(R"({
      "id": 310, "org_id": 1, "client_id": 42, "invoice_number": "FA-0310", "date": "10/03/2025",
      "client_name": "Boulangerie Martin", "client_code": "C0042", "comment": null, "total_with_tax": "58.24",
      "created_at": "2025-03-10 09:20:00", "cash_register_id": 12, "cash_register_number": "CR-12",
      "client_siret": null, "address": null, "country_code": "FR", "city": "Lyon", "zip_code": "69002",
      "store_code": "M01", "paid": 0.0, "total_without_tax": "55.20", "total_vat": "3.04",
      "amount_vat_1": "0.00", "amount_vat_2": "3.04", "amount_vat_3": null, "amount_vat_4": null,
      "amount_without_tax_1": "0.00", "amount_without_tax_2": "55.20", "amount_without_tax_3": null,
      "amount_without_tax_4": null, "currency": "EUR", "type": "FA", "week": 11
    })");
    pending["lines"] = Json::array({parse(pendingLine)});
    return pending;
}

// The deepest fixture: it nests the order, store, pending invoice and rebate fixtures, so pointers
// such as /orders/0/paid reach the nested readers through Client. Ids agree across the records:
// client_id is 42 in the order, the store and the pending invoice, and rebate_id 3 is the id of
// the rebate.
Json client() {
    Json client = parse(R"({
      "id": 42, "code": "C0042", "name": "Boulangerie Martin", "city": "Lyon", "email": "contact@martin.fr",
      "siret": "12345678900012", "address": "3 rue de la République", "phone": "0478000000",
      "zip_code": "69002", "last_invoice_date": "01/03/2025", "last_payment_date": null, "balance": "150.30",
      "rebate_id": 3, "vat": {"rate": "20.00", "code": "1"}, "allowed_credit": 1, "discount_rate": "5.00"
    })");
    client["orders"] = Json::array({order()});
    client["stores"] = Json::array({parse(store)});
    client["invoices_pending"] = Json::array({invoicePending()});
    client["rebate"] = parse(rebate);
    return client;
}

// A total of 120.00 with 20.00 remaining means 100.00 already paid. Several amount tests start
// from this remaining amount and the due date rows are built around 28/02/2025, so changing either
// shifts their expected values.
const char* const invoice = R"({
  "id": 280, "number": "F-0280", "date": "01/02/2025", "client_id": 42, "client_code": "C0042",
  "client_name": "Boulangerie Martin", "client_siret": "12345678900012", "address": "3 rue de la République",
  "country_code": "FR", "zip_code": "69002", "city": "Lyon", "currency": "EUR", "total_without_tax": "100.00",
  "total_vat": "20.00", "total_with_tax": "120.00", "remaining_amount": "20.00", "due_date": "28/02/2025",
  "comment": null, "paid": 1
})";

const char* const paymentType = R"({"id": 2, "label": "Carte bancaire"})";

const char* const payment = R"({
  "id": 77, "client_id": 42, "code": "RG-77", "payment_date": "10/03/2025", "cash": "20.00", "check": null,
  "card": "5", "remaining_amount": "0.00", "cash_overflow": "0.00"
})";

// The sums are consistent: 55.20 + 100.00 = 155.20 without tax, 3.04 + 20.00 = 23.04 of tax,
// 178.24 in total. Cash, card and check give 150.00, which leaves 28.24 unpaid. Only amount slots
// 2 and 4 are not zero, and they differ, so mixing those two up would show in cashRegisterReads().
const char* const cashRegister = R"({
  "id": 12, "employee_id": 4, "number": "CR-12", "employee_code": "E04", "opening_date": "10/03/2025",
  "closing_date": null, "week": 11, "rate_1": "0.00", "rate_2": "5.50", "rate_3": "10.00", "rate_4": "20.00",
  "amount_without_tax_1": "0.00", "amount_without_tax_2": "55.20", "amount_without_tax_3": "0.00",
  "amount_without_tax_4": "100.00", "amount_vat_1": "0.00", "amount_vat_2": "3.04", "amount_vat_3": "0.00",
  "amount_vat_4": "20.00", "tax": "23.04", "total_with_tax": "178.24", "total_payments": "150.00",
  "cash": "50.00", "card": "80.00", "check": "20.00", "cash_report": "0.00", "cheque_report": "0.00",
  "fees_ht": "37.50", "fees_ttc": "45.00", "fees_tva": "7.50", "fees_ns": "0.00", "total_fees": "45.00",
  "sales_fees": "0.00", "refund_cash": "0.00", "refund_cb": "0.00", "refund_cheque": "0.00",
  "credit_days": "0.00", "old_credit": "0.00", "unpaid": "28.24", "new_credit": "28.24",
  "employee_name": "Julie Bernard", "total_without_tax": "155.20"
})";

// description and libel hold different texts, which shows that a Cost made from this line takes
// its designation from description. The 45.00 includes the 7.50 of tax: 20 % of 37.50.
const char* const cashRegisterLine = R"({
  "id": 5, "cash_register_id": 12, "cost_id": 3, "vat_id": 4, "cash_register_code": "CR-12", "cost_code": "CARB",
  "description": "Gazole camionnette", "libel": "Carburant", "no_piece": "P12", "amount": "45.00",
  "vat_code": "4", "vat_rate": "20.00", "vat_amount": "7.50"
})";

const char* const cost = R"({
  "code": "CARB", "label": "Carburant", "piece_number": null, "amount": "45.00", "tax_rate": "20.00",
  "tax_amount": "7.50"
})";

} // namespace fixtures

namespace {

// Hides the record type behind two functions, so records of different types can share one map and
// be picked by a name in a data row. fixture returns a new Json each time; read throws when the
// object is refused.
struct RecordReader {
    std::function<Json()> fixture;
    std::function<void(const Json&)> read;
};

// Only whether T::fromJson() throws matters here, so the record itself is dropped, which the cast
// to void makes explicit. T needs nothing but a static fromJson() that takes a Json.
template <typename T>
RecordReader readerOf(std::function<Json()> fixture) {
    return {std::move(fixture), [](const Json& object) { (void)T::fromJson(object); }};
}

// Keeps the pointer, not a copy of the text, and parses on each call. That holds because the
// fixtures are string literals, which live as long as the program.
template <typename T>
RecordReader readerOf(const char* text) {
    return readerOf<T>([text] { return fixtures::parse(text); });
}

// Built on the first call and shared afterwards. The keys must match the record column of the data
// rows exactly, since at() throws on an unknown name. CascadeRebate has no entry: its failures are
// reached through Rebate and Client.
const std::map<QString, RecordReader>& readers() {
    static const std::map<QString, RecordReader> all{
        {"Client", readerOf<Client>(&fixtures::client)},
        {"Store", readerOf<Store>(fixtures::store)},
        {"Rebate", readerOf<Rebate>(fixtures::rebate)},
        {"Vat", readerOf<Vat>(fixtures::vat)},
        {"Article", readerOf<Article>(fixtures::article)},
        {"OrderLine", readerOf<OrderLine>(fixtures::orderLine)},
        {"InvoicePendingLine", readerOf<InvoicePendingLine>(fixtures::pendingLine)},
        {"Order", readerOf<Order>(&fixtures::order)},
        {"InvoicePending", readerOf<InvoicePending>(&fixtures::invoicePending)},
        {"Invoice", readerOf<Invoice>(fixtures::invoice)},
        {"PaymentType", readerOf<PaymentType>(fixtures::paymentType)},
        {"Payment", readerOf<Payment>(fixtures::payment)},
        {"CashRegister", readerOf<CashRegister>(fixtures::cashRegister)},
        {"CashRegisterLine", readerOf<CashRegisterLine>(fixtures::cashRegisterLine)},
        {"Cost", readerOf<Cost>(fixtures::cost)},
    };
    return all;
}

// Replaces the member at a JSON pointer, or removes it when the replacement is empty.
Json changed(Json object, const QString& pointer, const QByteArray& replacement) {
    // object was passed by value, so the caller's fixture is left as it was. The pointer should
    // name a member that exists: erasing an unknown key does nothing and assigning to one adds it,
    // so a misspelled pointer would leave the real member untouched.
    const Json::json_pointer at(pointer.toStdString());
    // Removal needs the parent, since a member can only be erased from the object that holds it:
    // for /orders/0/paid the parent is /orders/0 and the key is paid. The last part is used as a
    // key, so this removes members of objects, not elements of a list.
    if (replacement.isEmpty())
        object[at.parent_pointer()].erase(at.back());
    else
        object[at] = Json::parse(replacement.toStdString());
    return object;
}

// The message of the AppError thrown by read, or absent when it read without failing.
std::optional<QString> failureOf(const std::function<void()>& read) {
    // Only AppError counts as a refusal; another kind of exception leaves this function and fails
    // the test. An error without a message gives an empty text, so callers must test whether a
    // value is present, not whether the text is empty.
    try {
        read();
    } catch (const AppError& error) {
        return error.message().value_or(QString());
    }
    return std::nullopt;
}

// Marks a member to be taken out, as opposed to QByteArray("null"), which leaves it in with a null
// value. It has the type of the replacement column, as Qt Test requires of a value streamed into a
// row.
const QByteArray removed;

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every fixture reads as sent.
    void fixturesRead() {
        for (const auto& [name, reader] : readers()) {
            const auto failure = failureOf([&] { reader.read(reader.fixture()); });
            QVERIFY2(!failure, qPrintable(name + ": " + failure.value_or(QString())));
        }
    }

    // Missing required members, members of another kind (validated-only ones included) and
    // malformed nested records fail with a type error naming the member.
    void readerRejects_data() {
        // Each row is one change to one fixture: record picks the reader, pointer the member, and
        // replacement is JSON text. named includes the quotes of the message, so "id" isn't
        // satisfied by a message about "client_id".
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QString>("named");

        QTest::newRow("client id missing") << "Client" << "/id" << removed << "\"id\"";
        // A whole value isn't enough for an id: 42.0 is a floating number in JSON and is refused
        // where 42 reads.
        QTest::newRow("client id with fraction") << "Client" << "/id" << QByteArray("42.0") << "\"id\"";
        QTest::newRow("client id as text") << "Client" << "/id" << QByteArray("\"42\"") << "\"id\"";
        QTest::newRow("client code as number") << "Client" << "/code" << QByteArray("42") << "\"code\"";
        // A client must have a city, whereas a store reads with its city null or absent.
        QTest::newRow("client city null") << "Client" << "/city" << QByteArray("null") << "\"city\"";
        QTest::newRow("client email as number") << "Client" << "/email" << QByteArray("1") << "\"email\"";
        QTest::newRow("client balance as flag") << "Client" << "/balance" << QByteArray("true") << "\"balance\"";
        QTest::newRow("client rebate_id as text") << "Client" << "/rebate_id" << QByteArray("\"3\"")
                                                  << "\"rebate_id\"";
        QTest::newRow("client stores as object") << "Client" << "/stores" << QByteArray("{}") << "\"stores\"";
        // A list element has no member name of its own, so the message is expected to name the
        // record type.
        QTest::newRow("client store not an object") << "Client" << "/stores/0" << QByteArray("7") << "Store";
        QTest::newRow("client store without client_code")
            << "Client" << "/stores/0/client_code" << removed << "\"client_code\"";
        QTest::newRow("client order without paid") << "Client" << "/orders/0/paid" << removed << "\"paid\"";
        QTest::newRow("client pending without week")
            << "Client" << "/invoices_pending/0/week" << removed << "\"week\"";
        QTest::newRow("client discount_rate as number")
            << "Client" << "/discount_rate" << QByteArray("5") << "\"discount_rate\"";
        QTest::newRow("client rebate as list") << "Client" << "/rebate" << QByteArray("[]") << "\"rebate\"";
        QTest::newRow("client rebate step amount as number")
            << "Client" << "/rebate/cascade_rebates/1/amount" << QByteArray("1.5") << "\"amount\"";

        QTest::newRow("store client_id missing") << "Store" << "/client_id" << removed << "\"client_id\"";
        QTest::newRow("store vat_number as text") << "Store" << "/vat_number" << QByteArray("\"FR12\"")
                                                  << "\"vat_number\"";
        QTest::newRow("store phone as number") << "Store" << "/phone" << QByteArray("478000000") << "\"phone\"";
        QTest::newRow("store city as number") << "Store" << "/city" << QByteArray("69") << "\"city\"";

        // Amounts travel as texts here, and a number is refused even when it has the right value;
        // the same goes for the rates, prices and quantities in the rows below.
        QTest::newRow("rebate amount as number") << "Rebate" << "/amount" << QByteArray("5.0") << "\"amount\"";
        QTest::newRow("rebate cascade as object") << "Rebate" << "/cascade_rebates" << QByteArray("{}")
                                                  << "\"cascade_rebates\"";
        // A step may lack its own id but not the id of the rebate it belongs to.
        QTest::newRow("rebate step rebate_id missing")
            << "Rebate" << "/cascade_rebates/0/rebate_id" << removed << "\"rebate_id\"";

        QTest::newRow("vat rate as number") << "Vat" << "/rate" << QByteArray("20.0") << "\"rate\"";
        QTest::newRow("vat code missing") << "Vat" << "/code" << removed << "\"code\"";

        QTest::newRow("article price as number") << "Article" << "/price" << QByteArray("18.4") << "\"price\"";
        QTest::newRow("article name missing") << "Article" << "/name" << removed << "\"name\"";
        QTest::newRow("article packaging as text") << "Article" << "/sales_packaging" << QByteArray("\"10\"")
                                                   << "\"sales_packaging\"";
        // vat may be left out of an article, but when it is present it is read in full, and a bad
        // member inside it fails the article.
        QTest::newRow("article vat code as number") << "Article" << "/vat/code" << QByteArray("2") << "\"code\"";
        QTest::newRow("article vat as text") << "Article" << "/vat" << QByteArray("\"2\"") << "\"vat\"";

        // Unlike an article, an order line can't do without its VAT.
        QTest::newRow("order line vat missing") << "OrderLine" << "/vat" << removed << "\"vat\"";
        QTest::newRow("order line quantity as number") << "OrderLine" << "/quantity" << QByteArray("3")
                                                       << "\"quantity\"";
        QTest::newRow("order line order_number missing")
            << "OrderLine" << "/order_number" << removed << "\"order_number\"";
        QTest::newRow("order line no_item with fraction") << "OrderLine" << "/no_item" << QByteArray("1.5")
                                                          << "\"no_item\"";
        QTest::newRow("pending line reference as number")
            << "InvoicePendingLine" << "/reference" << QByteArray("12") << "\"reference\"";
        QTest::newRow("pending line invoice_id missing")
            << "InvoicePendingLine" << "/invoice_id" << removed << "\"invoice_id\"";

        QTest::newRow("order paid missing") << "Order" << "/paid" << removed << "\"paid\"";
        QTest::newRow("order paid as text") << "Order" << "/paid" << QByteArray("\"0\"") << "\"paid\"";
        // An id that may be absent is still checked when it is there: null reads, the text "310"
        // doesn't.
        QTest::newRow("order invoice_pending_id as text")
            << "Order" << "/invoice_pending_id" << QByteArray("\"310\"") << "\"invoice_pending_id\"";
        QTest::newRow("order currency missing") << "Order" << "/currency" << removed << "\"currency\"";
        QTest::newRow("order comment as number") << "Order" << "/comment" << QByteArray("1") << "\"comment\"";
        QTest::newRow("order line malformed") << "Order" << "/lines/0/article_code" << removed
                                              << "\"article_code\"";
        QTest::newRow("order lines as object") << "Order" << "/lines" << QByteArray("{}") << "\"lines\"";

        QTest::newRow("pending total missing") << "InvoicePending" << "/total_with_tax" << removed
                                               << "\"total_with_tax\"";
        QTest::newRow("pending total null") << "InvoicePending" << "/total_with_tax" << QByteArray("null")
                                            << "\"total_with_tax\"";
        QTest::newRow("pending paid missing") << "InvoicePending" << "/paid" << removed << "\"paid\"";
        QTest::newRow("pending org_id missing") << "InvoicePending" << "/org_id" << removed << "\"org_id\"";
        QTest::newRow("pending amount_vat_3 as number")
            << "InvoicePending" << "/amount_vat_3" << QByteArray("0") << "\"amount_vat_3\"";
        QTest::newRow("pending cash_register_id as text")
            << "InvoicePending" << "/cash_register_id" << QByteArray("\"12\"") << "\"cash_register_id\"";
        QTest::newRow("pending line malformed")
            << "InvoicePending" << "/lines/0/invoice_number" << removed << "\"invoice_number\"";

        QTest::newRow("invoice due_date missing") << "Invoice" << "/due_date" << removed << "\"due_date\"";
        QTest::newRow("invoice remaining as number") << "Invoice" << "/remaining_amount" << QByteArray("20")
                                                     << "\"remaining_amount\"";
        // client_siret is required on an invoice, while the siret of a client may be absent.
        QTest::newRow("invoice client_siret missing") << "Invoice" << "/client_siret" << removed
                                                      << "\"client_siret\"";
        QTest::newRow("invoice comment as number") << "Invoice" << "/comment" << QByteArray("0") << "\"comment\"";

        QTest::newRow("payment type label missing") << "PaymentType" << "/label" << removed << "\"label\"";
        QTest::newRow("payment client_id missing") << "Payment" << "/client_id" << removed << "\"client_id\"";
        QTest::newRow("payment cash as number") << "Payment" << "/cash" << QByteArray("20") << "\"cash\"";

        QTest::newRow("cash register employee_name missing")
            << "CashRegister" << "/employee_name" << removed << "\"employee_name\"";
        QTest::newRow("cash register new_credit missing")
            << "CashRegister" << "/new_credit" << removed << "\"new_credit\"";
        QTest::newRow("cash register week as text") << "CashRegister" << "/week" << QByteArray("\"11\"")
                                                    << "\"week\"";
        QTest::newRow("cash register closing_date as number")
            << "CashRegister" << "/closing_date" << QByteArray("0") << "\"closing_date\"";
        QTest::newRow("cash register tax as number") << "CashRegister" << "/tax" << QByteArray("23.04")
                                                     << "\"tax\"";

        QTest::newRow("cash register line no_piece missing")
            << "CashRegisterLine" << "/no_piece" << removed << "\"no_piece\"";
        QTest::newRow("cash register line amount as number")
            << "CashRegisterLine" << "/amount" << QByteArray("45") << "\"amount\"";

        // The error names the member as the server sends it, label, not the designation field it
        // is read into.
        QTest::newRow("cost label as number") << "Cost" << "/label" << QByteArray("1") << "\"label\"";
    }
    void readerRejects() {
        QFETCH(QString, record);
        QFETCH(QString, pointer);
        QFETCH(QByteArray, replacement);
        QFETCH(QString, named);
        const RecordReader& reader = readers().at(record);
        const Json object = changed(reader.fixture(), pointer, replacement);

        const auto failure = failureOf([&] { reader.read(object); });
        QVERIFY2(failure, "the record was read");
        QVERIFY2(failure->startsWith(QStringLiteral("Erreur de type")), qPrintable(*failure));
        QVERIFY2(failure->contains(named), qPrintable(*failure));
    }

    // Members that may be absent read both when missing and when null.
    void readerAcceptsAbsentOrNull_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QByteArray>("replacement");

        // Each member listed here gives two rows, one missing and one null, so trying another
        // optional member takes only its pointer. Pointers may go into nested lists, as
        // /cascade_rebates/0/id does. Vat, OrderLine and PaymentType have no rows.
        const std::vector<std::pair<const char*, std::vector<const char*>>> optionalMembers{
            {"Client", {"/email", "/siret", "/address", "/phone", "/zip_code", "/last_invoice_date",
                        "/last_payment_date", "/balance", "/rebate_id", "/vat", "/orders", "/stores",
                        "/allowed_credit", "/discount_rate", "/invoices_pending", "/rebate"}},
            {"Store", {"/city", "/vat_number", "/siret", "/address", "/address_complementary", "/zip_code",
                       "/country_code", "/phone", "/email"}},
            {"Rebate", {"/cascade_rebates", "/cascade_rebates/0/id"}},
            {"Article", {"/id", "/price", "/sales_packaging", "/vat"}},
            {"InvoicePendingLine", {"/reference"}},
            {"Order", {"/invoice_pending_id", "/invoice_pending_code", "/comment", "/lines"}},
            {"InvoicePending", {"/invoice_number", "/date", "/client_name", "/client_code", "/comment",
                                "/created_at", "/lines", "/cash_register_id", "/store_code", "/amount_vat_4",
                                "/amount_without_tax_1", "/currency", "/type"}},
            {"Invoice", {"/comment", "/paid"}},
            {"Payment", {"/code", "/payment_date", "/cash", "/check", "/card", "/remaining_amount",
                         "/cash_overflow"}},
            {"CashRegister", {"/closing_date"}},
            {"CashRegisterLine", {"/description", "/libel", "/amount", "/vat_rate", "/vat_amount"}},
            {"Cost", {"/code", "/label", "/piece_number", "/amount", "/tax_rate", "/tax_amount"}},
        };
        for (const auto& [record, members] : optionalMembers) {
            for (const char* member : members) {
                // addRow() formats the row name at run time, which newRow() can't. The plain C
                // strings streamed in become QString values, matching the column types.
                QTest::addRow("%s %s missing", record, member) << record << member << removed;
                QTest::addRow("%s %s null", record, member) << record << member << QByteArray("null");
            }
        }
    }
    void readerAcceptsAbsentOrNull() {
        QFETCH(QString, record);
        QFETCH(QString, pointer);
        QFETCH(QByteArray, replacement);
        const RecordReader& reader = readers().at(record);
        const Json object = changed(reader.fixture(), pointer, replacement);
        const auto failure = failureOf([&] { reader.read(object); });
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    // The first failing member in reading order is the one reported.
    void clientReadingOrder() {
        // Three members are broken at once and only orders is reported, so it is read before
        // stores and rebate. Breaking city as well moves the report to city, which is read before
        // orders. Reordering the reads in Client::fromJson() can therefore change which message
        // comes out.
        Json object = fixtures::client();
        object["rebate"] = "REM5";
        object["stores"] = 7;
        object["orders"] = "none";
        auto failure = failureOf([&] { Client::fromJson(object); });
        QVERIFY(failure && failure->contains("\"orders\""));
        object["city"] = 69;
        failure = failureOf([&] { Client::fromJson(object); });
        QVERIFY(failure && failure->contains("\"city\""));
    }

    void notAnObjectFails() {
        // The array holds the right two values but not as named members. No single member is at
        // fault, so only the start of the message is checked.
        const auto failure = failureOf([] { Vat::fromJson(Json::array({"20.00", "1"})); });
        QVERIFY(failure && failure->startsWith(QStringLiteral("Erreur de type")));
    }

    void clientReadsEveryField() {
        const Client client = Client::fromJson(fixtures::client());
        QCOMPARE(client.id, 42);
        QCOMPARE(client.code, "C0042");
        QCOMPARE(client.name, "Boulangerie Martin");
        QCOMPARE(client.city, "Lyon");
        QCOMPARE(client.email, "contact@martin.fr");
        QCOMPARE(client.address, QStringLiteral("3 rue de la République"));
        QCOMPARE(client.zipCode, "69002");
        QCOMPARE(client.lastInvoiceDate, "01/03/2025");
        QVERIFY(!client.lastPaymentDate);
        QCOMPARE(client.balance, "150.30");
        QVERIFY(client.allowedCredit);
        QCOMPARE(client.discountRate, "5.00");
        QCOMPARE(client.stores->size(), 1u);
        QCOMPARE(client.stores->front().name, QStringLiteral("Martin Croix-Rousse"));
        QCOMPARE(client.orders->front().number, "CMD-0090");
        QCOMPARE(client.invoicesPending->front().lines.front().articleCode, "FAR65");
        QCOMPARE(client.rebate->code, "REM5");
        QCOMPARE(client.rebate->cascadeRebates->size(), 2u);
        QCOMPARE(client.rebate->cascadeRebates->at(0).id, "1");
        QCOMPARE(client.rebate->cascadeRebates->at(1).id, "B");
        QCOMPARE(client.rebate->cascadeRebates->at(1).amount, "1.50");
        QCOMPARE(client.toString(), "Client{code: C0042, name: Boulangerie Martin, city: Lyon}");
    }

    // The balance may come as a text or a number and is kept as a text. A missing or null one
    // becomes "0.0". An integer has no decimals added, so 0 gives "0"; a floating number keeps its
    // point, so 12.0 gives "12.0"; a text stays as sent, so "15.30" keeps its last zero. A flag is
    // refused, as readerRejects() shows.
    void clientBalance_data() {
        QTest::addColumn<QByteArray>("balance");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << removed << "0.0";
        QTest::newRow("null") << QByteArray("null") << "0.0";
        QTest::newRow("integer zero") << QByteArray("0") << "0";
        QTest::newRow("negative integer") << QByteArray("-35") << "-35";
        QTest::newRow("number with fraction") << QByteArray("12.5") << "12.5";
        QTest::newRow("whole floating number") << QByteArray("12.0") << "12.0";
        QTest::newRow("text kept") << QByteArray("\"15.30\"") << "15.30";
    }
    void clientBalance() {
        QFETCH(QByteArray, balance);
        QFETCH(QString, expected);
        QCOMPARE(Client::fromJson(changed(fixtures::client(), "/balance", balance)).balance, expected);
    }

    // Only a number equal to 1 allows credit, be it 1 or 1.0. The other values tried give false
    // without failing, and that includes the JSON value true and the text "1", so credit depends
    // on the server sending a number.
    void clientAllowedCredit_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("number 1") << QByteArray("1") << true;
        QTest::newRow("number 1.0") << QByteArray("1.0") << true;
        QTest::newRow("number 0") << QByteArray("0") << false;
        QTest::newRow("number 2") << QByteArray("2") << false;
        QTest::newRow("true") << QByteArray("true") << false;
        QTest::newRow("text 1") << QByteArray("\"1\"") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("absent") << removed << false;
    }
    void clientAllowedCredit() {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        QCOMPARE(Client::fromJson(changed(fixtures::client(), "/allowed_credit", value)).allowedCredit, expected);
    }

    // Absent lists stay absent; an empty array is an empty list.
    void clientListsAbsentOrEmpty() {
        // A member taken out and a member set to null lead to the same absent field, so both forms
        // are mixed here.
        Json object = fixtures::client();
        object.erase("stores");
        object.erase("orders");
        object["invoices_pending"] = nullptr;
        object["rebate"] = nullptr;
        Client client = Client::fromJson(object);
        QVERIFY(!client.stores);
        QVERIFY(!client.orders);
        QVERIFY(!client.invoicesPending);
        QVERIFY(!client.rebate);

        // An empty array has to stay distinct from no array at all, so presence is checked before
        // emptiness.
        object["stores"] = Json::array();
        object["orders"] = Json::array();
        object["invoices_pending"] = Json::array();
        client = Client::fromJson(object);
        QVERIFY(client.stores && client.stores->empty());
        QVERIFY(client.orders && client.orders->empty());
        QVERIFY(client.invoicesPending && client.invoicesPending->empty());

        Json rebate = fixtures::parse(fixtures::rebate);
        rebate.erase("cascade_rebates");
        QVERIFY(!Rebate::fromJson(rebate).cascadeRebates);
    }

    // Ids that may come as any JSON value are kept as their text form.
    void idsAsText_data() {
        // Numbers are written as JSON writes them. 9007199254740993 is 2^53 + 1, which a double
        // can't hold, so it would come out changed if integers went through floating point. Null
        // and absent both give an empty text, not "null".
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << QByteArray("3") << "3";
        QTest::newRow("large integer") << QByteArray("9007199254740993") << "9007199254740993";
        QTest::newRow("text") << QByteArray("\"A7\"") << "A7";
        QTest::newRow("floating number") << QByteArray("7.5") << "7.5";
        QTest::newRow("whole floating number") << QByteArray("7.0") << "7.0";
        QTest::newRow("flag") << QByteArray("true") << "true";
        QTest::newRow("null") << QByteArray("null") << "";
        QTest::newRow("absent") << removed << "";
    }
    void idsAsText() {
        QFETCH(QByteArray, id);
        QFETCH(QString, expected);
        QCOMPARE(CascadeRebate::fromJson(changed(fixtures::parse(fixtures::rebate)["cascade_rebates"][0], "/id", id))
                     .id,
                 expected);
        QCOMPARE(Article::fromJson(changed(fixtures::parse(fixtures::article), "/id", id)).id, expected);
    }

    void storeAndRebateRead() {
        const Store store = Store::fromJson(fixtures::parse(fixtures::store));
        QCOMPARE(store.id, 7);
        QCOMPARE(store.code, "M01");
        QCOMPARE(store.city, "Lyon");
        QCOMPARE(store.toString(), QStringLiteral("Store{code: M01, name: Martin Croix-Rousse, city: Lyon}"));

        const Rebate rebate = Rebate::fromJson(fixtures::parse(fixtures::rebate));
        QCOMPARE(rebate.toString(), "Rebate{Rebate_id: 3, code: REM5, amount: 5.00}");
        QCOMPARE(rebate.cascadeRebates->at(0).rebateId, 3);
        // The first number is the step's own id and the second the rebate's, although their labels
        // read almost alike.
        QCOMPARE(rebate.cascadeRebates->at(0).toString(), "CascadeRebate{Rebate_id: 1, rebate_id: 3, amount: 2.00}");
    }

    void articleReadsAndDefaults() {
        const Article article = Article::fromJson(fixtures::parse(fixtures::article));
        QCOMPARE(article.id, "1201");
        QCOMPARE(article.price, "18.40");
        QCOMPARE(article.salesPackaging, 10);
        QCOMPARE(article.vat.rate, "5.50");
        QCOMPARE(article.vat.code, "2");
        QCOMPARE(article.toString(), "Article{article_id: 1201, name: Farine T65 25 kg, price: 18.40, code: FAR65}");

        // Without price, sales_packaging and vat the article still reads: the price becomes "0.0",
        // the packaging 1, and the VAT gets rate "0.0" and code "0".
        const Article bare = Article::fromJson(fixtures::parse(R"({"id": 9, "name": "Sel", "code": "SEL"})"));
        QCOMPARE(bare.price, "0.0");
        QCOMPARE(bare.salesPackaging, 1);
        QCOMPARE(bare.vat.rate, "0.0");
        QCOMPARE(bare.vat.code, "0");
    }

    // VATs are one key per code, whatever their rate texts, in both kinds of hash map.
    void vatIsKeyedByCode() {
        // The first two share a code with different rates and count as equal; the third has the
        // first one's rate but another code and doesn't.
        const Vat normal{"20.00", "1"};
        const Vat sameCode{"5.50", "1"};
        const Vat other{"20.00", "4"};
        QCOMPARE(normal, sameCode);
        QVERIFY(!(normal == other));
        // Equal values must have equal hashes, or a hash map could file them apart. The seed 7 has
        // to be the same on both sides, since the result of qHash() may depend on it.
        QCOMPARE(qHash(normal, 7), qHash(sameCode, 7));
        QCOMPARE(std::hash<Vat>{}(normal), std::hash<Vat>{}(sameCode));

        // operator[] starts a new key at 0.0, so the three additions give 20.0 under code 1 and
        // 10.0 under code 4. The lookups use a Vat with another rate text and still find their
        // totals, since only the code is compared.
        QHash<Vat, double> qtTotals;
        std::unordered_map<Vat, double> stdTotals;
        for (const Vat& vat : {normal, sameCode, other}) {
            qtTotals[vat] += 10.0;
            stdTotals[vat] += 10.0;
        }
        QCOMPARE(qtTotals.size(), 2);
        QCOMPARE(qtTotals.value(Vat{"", "1"}), 20.0);
        QCOMPARE(stdTotals.size(), 2u);
        QCOMPARE(stdTotals.at(Vat{"", "4"}), 10.0);
        QCOMPARE(normal.toString(), "Vat{rate: 20.00, code: 1}");
    }

    void linesRead() {
        const OrderLine orderLine = OrderLine::fromJson(fixtures::parse(fixtures::orderLine));
        QCOMPARE(orderLine.id, 501);
        QCOMPARE(orderLine.articleId, 1201);
        QCOMPARE(orderLine.articlePackaging, 10);
        QCOMPARE(orderLine.quantity, "3");
        QCOMPARE(orderLine.createdAt, "2025-03-10 09:15:00");
        QCOMPARE(orderLine.vat.rate, "5.50");

        const InvoicePendingLine pendingLine = InvoicePendingLine::fromJson(fixtures::parse(fixtures::pendingLine));
        QCOMPARE(pendingLine.toString(), "601 FAR65 Farine T65 25 kg, 3 18.40, 55.20, 2");
    }

    // "paid" may be an integer or a floating number; anything else, or nothing, fails.
    void orderPaid_data() {
        QTest::addColumn<QByteArray>("paid");
        QTest::addColumn<bool>("reads");
        QTest::newRow("integer 0") << QByteArray("0") << true;
        QTest::newRow("floating") << QByteArray("12.5") << true;
        QTest::newRow("absent") << removed << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("flag") << QByteArray("false") << false;
    }
    void orderPaid() {
        QFETCH(QByteArray, paid);
        QFETCH(bool, reads);
        // Both records follow the same rule, so each row runs against both. Only success or
        // failure is compared, which is why the message isn't read; the flag false fails even
        // though it could pass for 0.
        QCOMPARE(!failureOf([&] { Order::fromJson(changed(fixtures::order(), "/paid", paid)); }), reads);
        QCOMPARE(!failureOf([&] { InvoicePending::fromJson(changed(fixtures::invoicePending(), "/paid", paid)); }),
                 reads);
    }

    void orderReads() {
        Json object = fixtures::order();
        Order order = Order::fromJson(object);
        QCOMPARE(order.id, 90);
        QVERIFY(!order.invoicePendingId);
        QCOMPARE(order.totalWithTax, "58.24");
        object["invoice_pending_id"] = 310;
        QCOMPARE(Order::fromJson(object).invoicePendingId, 310);
    }

    void invoicePendingReads() {
        Json object = fixtures::invoicePending();
        InvoicePending pending = InvoicePending::fromJson(object);
        QCOMPARE(pending.id, 310);
        QCOMPARE(pending.clientId, 42);
        QCOMPARE(pending.invoiceNumber, "FA-0310");
        // The fixture sends null and the field is an empty text, not an absent one.
        QCOMPARE(pending.comment, "");
        QCOMPARE(pending.totalWithTax, "58.24");
        // Nothing has been paid yet, so what is left starts at the full total;
        // remainingAmountUpdated() works it out again from there.
        QCOMPARE(pending.newRemainingAmount, "58.24");
        QCOMPARE(pending.lines.size(), 1u);
        QCOMPARE(pending.lines.front().id, 601);

        object.erase("lines");
        object["comment"] = "Rappeler le client";
        pending = InvoicePending::fromJson(object);
        // Missing lines give an empty list here, whereas the lists of a Client stay absent.
        QVERIFY(pending.lines.empty());
        QCOMPARE(pending.comment, "Rappeler le client");
    }

    void invoiceReads() {
        const Invoice invoice = Invoice::fromJson(fixtures::parse(fixtures::invoice));
        QCOMPARE(invoice.id, 280);
        QCOMPARE(invoice.number, "F-0280");
        QCOMPARE(invoice.totalWithTax, "120.00");
        QCOMPARE(invoice.remainingAmount, "20.00");
        QCOMPARE(invoice.newRemainingAmount, "20.00");
        QCOMPARE(invoice.dueDate, "28/02/2025");
        // 120.00 - 20.00 = 100.00, compared as 10000 cents so that no rounding comes in.
        QCOMPARE(invoice.getAlreadyPaidAmount(), Money::fromCents(10000));
    }

    // The result stops at 0.00 when more is paid than is due, and it is written with two decimals
    // even if the remaining amount was not: 12.5 with nothing paid gives "12.50". The last row,
    // 10.10 - 10.00, is one that floating point leaves just under 0.10; counting in cents gives
    // exactly that.
    void invoiceRemainingAmountUpdated_data() {
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<qint64>("paidCents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paid more than due") << "20.00" << qint64(3000) << "0.00";
        QTest::newRow("paid part") << "20.00" << qint64(550) << "14.50";
        QTest::newRow("paid exactly") << "20.00" << qint64(2000) << "0.00";
        QTest::newRow("nothing paid") << "12.5" << qint64(0) << "12.50";
        QTest::newRow("cents not lost") << "10.10" << qint64(1000) << "0.10";
    }
    void invoiceRemainingAmountUpdated() {
        QFETCH(QString, remaining);
        QFETCH(qint64, paidCents);
        const Money paid = Money::fromCents(paidCents);
        QFETCH(QString, expected);
        Invoice invoice = Invoice::fromJson(fixtures::parse(fixtures::invoice));
        invoice.remainingAmount = remaining;
        invoice.remainingAmountUpdated(paid);
        QCOMPARE(invoice.newRemainingAmount, expected);
    }

    // Each update starts again from the remaining amount, never from the previous result.
    void invoiceUpdatesStartFromRemainingAmount() {
        Invoice invoice = Invoice::fromJson(fixtures::parse(fixtures::invoice));
        // 20.00 - 5.50 gives 14.50, but the second call gives 20.00 - 3.00 = 17.00 and not 11.50.
        // Callers must therefore pass the whole amount paid each time, not the change since the
        // last call.
        invoice.remainingAmountUpdated(Money::fromCents(550));
        invoice.remainingAmountUpdated(Money::fromCents(300));
        QCOMPARE(invoice.newRemainingAmount, "17.00");
    }

    void invoiceUnreadableAmountsFail() {
        Invoice invoice = Invoice::fromJson(fixtures::parse(fixtures::invoice));
        // The decimal comma makes the amount unreadable. newRemainingAmount still holds the value
        // from reading the fixture, so the failure has to come before anything is stored.
        invoice.remainingAmount = "20,00";
        QVERIFY(failureOf([&] { invoice.remainingAmountUpdated(Money::fromCents(100)); }));
        QCOMPARE(invoice.newRemainingAmount, "20.00");
        QVERIFY(failureOf([&] { invoice.getAlreadyPaidAmount(); }));
    }

    // An invoice is still on time through the whole of its due day: 23:59:59 on the 28th isn't
    // late, midnight at the start of 1 March is. The rows pass the moment in, so the result
    // doesn't depend on the clock.
    void invoicePastDueDate_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("expected");
        const QDate due(2025, 2, 28);
        QTest::newRow("the day before") << QDateTime(due.addDays(-1), QTime(12, 0)) << false;
        QTest::newRow("due day morning") << QDateTime(due, QTime(0, 0)) << false;
        QTest::newRow("due day last second") << QDateTime(due, QTime(23, 59, 59)) << false;
        QTest::newRow("next day at midnight") << QDateTime(due.addDays(1), QTime(0, 0)) << true;
        QTest::newRow("a month later") << QDateTime(due.addMonths(1), QTime(9, 0)) << true;
    }
    void invoicePastDueDate() {
        QFETCH(QDateTime, now);
        QFETCH(bool, expected);
        const Invoice invoice = Invoice::fromJson(fixtures::parse(fixtures::invoice));
        QCOMPARE(invoice.pastDueDate(now), expected);
    }

    void invoiceDueTodayIsNotPastDue() {
        Invoice invoice = Invoice::fromJson(fixtures::parse(fixtures::invoice));
        invoice.dueDate = QDate::currentDate().toString("dd/MM/yyyy");
        QVERIFY(!invoice.pastDueDate());
    }

    // The date has to be dd/MM/yyyy with a four-digit year and a day that exists; 31/02/2025 has
    // the right shape but fails too. Failing, rather than returning false, keeps such an invoice
    // from passing as on time.
    void invoiceUnreadableDueDateFails_data() {
        QTest::addColumn<QString>("dueDate");
        QTest::newRow("iso date") << "2025-02-28";
        QTest::newRow("short year") << "28/02/25";
        QTest::newRow("no such day") << "31/02/2025";
        QTest::newRow("empty") << "";
    }
    void invoiceUnreadableDueDateFails() {
        QFETCH(QString, dueDate);
        Invoice invoice = Invoice::fromJson(fixtures::parse(fixtures::invoice));
        invoice.dueDate = dueDate;
        QVERIFY(failureOf([&] { invoice.pastDueDate(QDateTime(QDate(2025, 3, 1), QTime(0, 0))); }));
    }

    // Works from the total, as a pending invoice has no remaining amount of its own in the JSON.
    // An unreadable total counts as 0 here instead of failing as it does for Invoice, and 0 -
    // 10.00 is held at 0.00.
    void invoicePendingRemainingAmountUpdated_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<qint64>("paidCents");
        QTest::addColumn<QString>("expected");
        QTest::newRow("part paid") << "25" << qint64(1000) << "15.00";
        QTest::newRow("paid more than total") << "25" << qint64(4000) << "0.00";
        QTest::newRow("unreadable total counts 0") << "25,00" << qint64(1000) << "0.00";
        QTest::newRow("nothing paid") << "58.24" << qint64(0) << "58.24";
    }
    void invoicePendingRemainingAmountUpdated() {
        QFETCH(QString, total);
        QFETCH(qint64, paidCents);
        const Money paid = Money::fromCents(paidCents);
        QFETCH(QString, expected);
        InvoicePending pending = InvoicePending::fromJson(fixtures::invoicePending());
        pending.totalWithTax = total;
        pending.newRemainingAmount = "1.00"; // an earlier update is ignored
        pending.remainingAmountUpdated(paid);
        QCOMPARE(pending.newRemainingAmount, expected);
    }

    // The rows differ only in order_id. A new invoice sends it as null instead of leaving it out.
    // The expected body is split over adjacent raw strings, which the compiler joins, so it holds
    // no line breaks.
    void orderDtoWritesBody_data() {
        QTest::addColumn<std::optional<qint64>>("orderId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new pending invoice")
            << std::optional<qint64>()
            << R"({"client_id":42,"items":[{"articleId":1201,"quantity":3,"articleUnitPrice":18.4},)"
               R"({"articleId":88,"quantity":-1,"articleUnitPrice":12.0}],"order_id":null,)"
               R"("comment":"Livrer à la réception","due_date":"31/03/2025"})";
        QTest::newRow("update")
            << std::optional<qint64>(310)
            << R"({"client_id":42,"items":[{"articleId":1201,"quantity":3,"articleUnitPrice":18.4},)"
               R"({"articleId":88,"quantity":-1,"articleUnitPrice":12.0}],"order_id":310,)"
               R"("comment":"Livrer à la réception","due_date":"31/03/2025"})";
    }
    void orderDtoWritesBody() {
        QFETCH(std::optional<qint64>, orderId);
        QFETCH(QString, expected);
        const OrderDTO dto{42, {{1201, 3, 18.4}, {88, -1, 12.0}}, orderId, QStringLiteral("Livrer à la réception"),
                           "31/03/2025"};
        // The bodies are compared as text, so the order of the members counts, and so does the
        // form of the numbers: 12.0 keeps its decimal. The negative quantity passes through
        // unchanged.
        QCOMPARE(QString::fromStdString(dto.toJson().dump()), expected);
        QCOMPARE(dto.toString(), "Order{clientId: 42, items: [{articleId: 1201, quantity: 3, articleUnitPrice: 18.4}, "
                                 "{articleId: 88, quantity: -1, articleUnitPrice: 12.0}]}");
    }

    void paymentTypeReads() {
        const PaymentType type = PaymentType::fromJson(fixtures::parse(fixtures::paymentType));
        QCOMPARE(type.id, 2);
        QCOMPARE(type.name, "Carte bancaire");
        QCOMPARE(type.toString(), "PaymentType{id: 2, name: Carte bancaire}");
    }

    void paymentDtoWritesBody() {
        PaymentDTO dto;
        // With nothing set, the client is written as null and the lines as an empty list, so both
        // members are present.
        QCOMPARE(QString::fromStdString(dto.toJson().dump()), R"({"clientId":null,"paymentLines":[]})");

        dto.clientId = 42;
        // The arguments are the payment method, the amount, the invoice and then the pending
        // invoice. Each of these two lines pays one document, and the id not given is written as
        // null. std::nullopt has to hold the third place when only the fourth is wanted.
        dto.addLine(1, "20.00", 280);
        dto.addLine(2, "38.24", std::nullopt, 310);
        QCOMPARE(QString::fromStdString(dto.toJson().dump()),
                 R"({"clientId":42,"paymentLines":[)"
                 R"({"invoicePendingId":null,"invoiceId":280,"payment_method_id":1,"payment_amount":"20.00"},)"
                 R"({"invoicePendingId":310,"invoiceId":null,"payment_method_id":2,"payment_amount":"38.24"}]})");
    }

    void paymentReads() {
        const Payment payment = Payment::fromJson(fixtures::parse(fixtures::payment));
        QCOMPARE(payment.id, 77);
        QCOMPARE(payment.clientId, 42);
        QCOMPARE(payment.date, "10/03/2025");
        QVERIFY(!payment.check);
        QCOMPARE(payment.toString(), "Payment(id: 77, clientId: 42, code: RG-77, date: 10/03/2025, cash: 20.00, "
                                     "check: null, card: 5, remainingAmount: 0.00, cashOverflow: 0.00)");
    }

    void paymentRealAmount_data() {
        // Cash, check and card are added after blanks are taken out, including tabs and no-break
        // spaces, so "1 000.50" counts as 1000.5. An absent or unreadable part counts 0 and the
        // others still add up: "12,50" with 3 gives 3.0, not 15.5. The sum of 10.10 and 20.20 must
        // be 30.3 with no binary tail.
        QTest::addColumn<std::optional<QString>>("cash");
        QTest::addColumn<std::optional<QString>>("check");
        QTest::addColumn<std::optional<QString>>("card");
        QTest::addColumn<QString>("expected");
        using Text = std::optional<QString>;
        QTest::newRow("cash and card") << Text("20.00") << Text() << Text("5") << QStringLiteral("25.0");
        QTest::newRow("blanks between digit groups") << Text("1 000.50") << Text() << Text() << QStringLiteral("1000.5");
        QTest::newRow("no-break space and tab") << Text(QStringLiteral("1\u00a0000\t")) << Text("0.5") << Text()
                                                << QStringLiteral("1000.5");
        QTest::newRow("decimal comma counts 0") << Text("12,50") << Text("3") << Text() << QStringLiteral("3.0");
        QTest::newRow("unreadable counts 0") << Text("abc") << Text("") << Text("2.25") << QStringLiteral("2.25");
        QTest::newRow("all absent") << Text() << Text() << Text() << QStringLiteral("0.0");
        QTest::newRow("cents add up exactly") << Text("10.10") << Text() << Text("20.20") << QStringLiteral("30.3");
    }
    void paymentRealAmount() {
        QFETCH(std::optional<QString>, cash);
        QFETCH(std::optional<QString>, check);
        QFETCH(std::optional<QString>, card);
        QFETCH(QString, expected);
        Payment payment;
        payment.cash = cash;
        payment.check = check;
        payment.card = card;
        QCOMPARE(payment.realAmount().text(), expected);
    }

    // The result is true unless the amount reads as a number below zero, so zero, absent and
    // unreadable values give true as well. Callers that need to know the amount have to look at
    // cashOverflow itself.
    void paymentHasCashOverflow_data() {
        QTest::addColumn<std::optional<QString>>("overflow");
        QTest::addColumn<bool>("expected");
        QTest::newRow("zero") << std::optional<QString>("0.00") << true;
        QTest::newRow("absent") << std::optional<QString>() << true;
        QTest::newRow("positive") << std::optional<QString>("3.20") << true;
        QTest::newRow("unreadable") << std::optional<QString>("trois") << true;
        QTest::newRow("negative") << std::optional<QString>("-5.00") << false;
    }
    void paymentHasCashOverflow() {
        QFETCH(std::optional<QString>, overflow);
        QFETCH(bool, expected);
        Payment payment;
        payment.cashOverflow = overflow;
        QCOMPARE(payment.hasCashOverflow(), expected);
    }

    void cashRegisterReads() {
        const CashRegister cashRegister = CashRegister::fromJson(fixtures::parse(fixtures::cashRegister));
        QCOMPARE(cashRegister.id, 12);
        QCOMPARE(cashRegister.amountWithoutTax2, "55.20");
        QCOMPARE(cashRegister.amountWithoutTax4, "100.00");
        QCOMPARE(cashRegister.amountVat2, "3.04");
        QCOMPARE(cashRegister.amountVat4, "20.00");
        QCOMPARE(cashRegister.tax, "23.04");
        QCOMPARE(cashRegister.totalWithoutTax, "155.20");
        QCOMPARE(cashRegister.totalPayments, "150.00");
        QCOMPARE(cashRegister.cash, "50.00");
        QCOMPARE(cashRegister.card, "80.00");
        QCOMPARE(cashRegister.check, "20.00");
        QCOMPARE(cashRegister.employeeName, "Julie Bernard");
        QCOMPARE(cashRegister.toString(), "CashRegister");
    }

    // A cost read from the server keeps "label" as its designation, starts with empty inputs
    // and is sent back with "designation".
    void costRoundTrip() {
        const Cost cost = Cost::fromJson(fixtures::parse(fixtures::cost));
        QCOMPARE(cost.designation, "Carburant");
        QVERIFY(!cost.pieceNumber);
        // The loop holds pointers to the buffer pointers, hence the double dereference. The inputs
        // are empty although most fields are filled; fromCashRegisterLine(), by contrast, copies
        // the values into them.
        for (const auto* buffer : {&cost.codeBuffer, &cost.designationBuffer, &cost.pieceNumberBuffer,
                                   &cost.amountBuffer, &cost.taxRateBuffer, &cost.taxAmountBuffer})
            QCOMPARE((*buffer)->text(), "");
        QCOMPARE(QString::fromStdString(cost.toJson().dump()),
                 R"({"code":"CARB","designation":"Carburant","piece_number":null,"amount":"45.00",)"
                 R"("tax_rate":"20.00","tax_amount":"7.50"})");
        // toString() ends with the texts of the six buffers, parted by blanks. All are empty here,
        // so only the blanks are left after the word Controller, and they must not be trimmed.
        QCOMPARE(cost.toString(), "Cost{code: CARB, designation: Carburant, pieceNumber: null, amount: 45.00, "
                                  "taxRate: 20.00, taxAmount: 7.50} - Controller      ");
    }

    void costFromCashRegisterLine() {
        const CashRegisterLine line = CashRegisterLine::fromJson(fixtures::parse(fixtures::cashRegisterLine));
        const Cost cost = Cost::fromCashRegisterLine(line);
        QCOMPARE(cost.code, "CARB");
        QCOMPARE(cost.designation, "Gazole camionnette");
        QCOMPARE(cost.pieceNumber, "P12");
        QCOMPARE(cost.amount, "45.00");
        QCOMPARE(cost.taxRate, "20.00");
        QCOMPARE(cost.taxAmount, "7.50");
        // Here the buffers hold the line's values, so the end of the text repeats the six fields;
        // that is how this test checks them without reading each buffer.
        QCOMPARE(cost.toString(), "Cost{code: CARB, designation: Gazole camionnette, pieceNumber: P12, "
                                  "amount: 45.00, taxRate: 20.00, taxAmount: 7.50} - Controller "
                                  "CARB Gazole camionnette P12 45.00 20.00 7.50");
    }

    // Absent values of the line leave their inputs empty rather than showing "null".
    void costFromLineWithAbsentValues() {
        // Four values are nulled while cost_code and no_piece keep theirs. The same absence then
        // shows in two ways: an empty text in the input, and null in the body sent to the server.
        Json object = fixtures::parse(fixtures::cashRegisterLine);
        for (const char* member : {"description", "amount", "vat_rate", "vat_amount"})
            object[member] = nullptr;
        const Cost cost = Cost::fromCashRegisterLine(CashRegisterLine::fromJson(object));
        QCOMPARE(cost.codeBuffer->text(), "CARB");
        QCOMPARE(cost.designationBuffer->text(), "");
        QCOMPARE(cost.pieceNumberBuffer->text(), "P12");
        QCOMPARE(cost.amountBuffer->text(), "");
        QCOMPARE(cost.taxRateBuffer->text(), "");
        QCOMPARE(cost.taxAmountBuffer->text(), "");
        QCOMPARE(QString::fromStdString(cost.toJson().dump()),
                 R"({"code":"CARB","designation":null,"piece_number":"P12","amount":null,)"
                 R"("tax_rate":null,"tax_amount":null})");
    }

    // Inputs stay bound to the same buffers when the list of costs grows and moves its elements.
    void costBuffersSurviveMoves() {
        std::vector<Cost> costs;
        costs.push_back(Cost::fromCashRegisterLine(
            CashRegisterLine::fromJson(fixtures::parse(fixtures::cashRegisterLine))));
        // Taken before the list grows: each buffer lives on its own behind a smart pointer, so
        // moving the Cost moves the pointer and not the buffer. Adding twenty more elements makes
        // the vector reallocate and move its contents.
        const TextBuffer* amountBuffer = costs.front().amountBuffer.get();
        for (int i = 0; i < 20; ++i)
            costs.emplace_back();
        // The address is compared first: QCOMPARE returns on a mismatch, so the next line reads
        // through amountBuffer only when the buffer is known to be the same one.
        QCOMPARE(costs.front().amountBuffer.get(), amountBuffer);
        QCOMPARE(amountBuffer->text(), "45.00");
        QVERIFY(!costs.back().code);
        QCOMPARE(costs.back().codeBuffer->text(), "");
    }
};

KORVELL_GUILESS_TEST_MAIN(RecordsTest)
#include "tst_records.moc"
