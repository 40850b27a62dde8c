/*
 * Reads a pending invoice and works out what is left after a payment. The calculation starts from
 * the total with tax; the "paid" number is required in the JSON but not stored.
 */
#include "models/invoice_pending.h"

#include "models/json_reader.h"

#include <algorithm>

using namespace JsonReader;

InvoicePending InvoicePending::fromJson(const Json& object) {
    expectObject(object, "InvoicePending");
    // "paid" may come as an integer (0) or with a fraction; either is a number.
    requiredNumber(object, "paid");
    InvoicePending pending;
    pending.id = requiredInteger(object, "id");
    pending.clientId = requiredInteger(object, "client_id");
    pending.invoiceNumber = optionalText(object, "invoice_number");
    pending.date = optionalText(object, "date");
    pending.clientName = optionalText(object, "client_name");
    pending.clientCode = optionalText(object, "client_code");
    // An absent comment becomes an empty text, and absent lines an empty list, so callers need no
    // presence test for these two.
    pending.comment = optionalText(object, "comment").value_or(QString());
    pending.totalWithTax = requiredText(object, "total_with_tax");
    pending.createdAt = optionalText(object, "created_at");
    pending.lines = optionalList<InvoicePendingLine>(object, "lines").value_or(std::vector<InvoicePendingLine>{});
    // Until a payment is entered, the whole total counts as remaining.
    pending.newRemainingAmount = pending.totalWithTax;
    validateRequired(object, {"org_id", "week"}, Kind::Integer);
    validateOptional(object, {"cash_register_id"}, Kind::Integer);
    validateOptional(object,
                     {"cash_register_number", "client_siret", "address", "country_code", "city", "zip_code",
                      "store_code", "total_without_tax", "total_vat", "amount_vat_1", "amount_vat_2",
                      "amount_vat_3", "amount_vat_4", "amount_without_tax_1", "amount_without_tax_2",
                      "amount_without_tax_3", "amount_without_tax_4", "currency", "type"},
                     Kind::Text);
    return pending;
}

void InvoicePending::remainingAmountUpdated(Money paid) {
    // An unreadable total counts as zero here, whereas Invoice::remainingAmountUpdated throws.
    const Money total = Money::parse(totalWithTax).value_or(Money());
    // A total of 80.00 less 30.00 gives 50.00; paying 100.00 stops at zero instead of going
    // negative.
    newRemainingAmount = std::max(total - paid, Money()).twoDecimals();
}
