/*
 * Reads a client and the nested records that come with it, and gives a short text form of it.
 * Nested lists and the rebate are built by their own types' readers, so their format rules live
 * there.
 */
#include "models/client.h"

#include "models/json_reader.h"

using namespace JsonReader;

namespace {

// Only the number 1 grants credit; true, "1" and 0 do not.
bool creditAllowed(const Json& object) {
    // The kind is tested before the conversion, since get<double> throws on a text. Comparing as a
    // double accepts 1 and 1.0 alike.
    const Json* value = find(object, "allowed_credit");
    return value && value->is_number() && value->get<double>() == 1.0;
}

} // namespace

Client Client::fromJson(const Json& object) {
    expectObject(object, "Client");
    Client client;
    client.id = requiredInteger(object, "id");
    client.code = requiredText(object, "code");
    client.name = requiredText(object, "name");
    client.city = requiredText(object, "city");
    client.email = optionalText(object, "email");
    client.siret = optionalText(object, "siret");
    client.address = optionalText(object, "address");
    client.phone = optionalText(object, "phone");
    client.zipCode = optionalText(object, "zip_code");
    client.lastInvoiceDate = optionalText(object, "last_invoice_date");
    client.lastPaymentDate = optionalText(object, "last_payment_date");
    // The balance may come as a number or a text; when absent, the field keeps its default "0.0".
    if (auto balance = optionalNumberOrText(object, "balance"))
        client.balance = *balance;
    validateOptional(object, {"rebate_id"}, Kind::Integer);
    // Kept optional rather than defaulted to an empty list; BoardCard::adaptForGrid tests for both
    // cases.
    client.orders = optionalList<Order>(object, "orders");
    client.stores = optionalList<Store>(object, "stores");
    client.allowedCredit = creditAllowed(object);
    client.discountRate = optionalText(object, "discount_rate");
    client.invoicesPending = optionalList<InvoicePending>(object, "invoices_pending");
    client.rebate = optionalRecord<Rebate>(object, "rebate");
    return client;
}

QString Client::toString() const {
    return QStringLiteral("Client{code: ") + code + QStringLiteral(", name: ") + name + QStringLiteral(", city: ")
        + city + QStringLiteral("}");
}
