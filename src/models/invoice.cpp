/*
 * Reads a final invoice, tells whether it is overdue and works out its paid and remaining amounts.
 * Amounts are stored as text and parsed at each calculation, so a bad one is reported there.
 */
#include "models/invoice.h"

#include "core/app_error.h"
#include "core/date_service.h"
#include "models/json_reader.h"

#include <algorithm>

using namespace JsonReader;

Invoice Invoice::fromJson(const Json& object) {
    expectObject(object, "Invoice");
    Invoice invoice;
    invoice.id = requiredInteger(object, "id");
    invoice.number = requiredText(object, "number");
    invoice.date = requiredText(object, "date");
    invoice.totalWithTax = requiredText(object, "total_with_tax");
    invoice.remainingAmount = requiredText(object, "remaining_amount");
    invoice.dueDate = requiredText(object, "due_date");
    // Before any payment is entered, the new remaining amount equals the received one.
    invoice.newRemainingAmount = invoice.remainingAmount;
    validateRequired(object, {"client_id"}, Kind::Integer);
    validateRequired(object,
                     {"client_code", "client_name", "client_siret", "address", "country_code", "zip_code", "city",
                      "currency", "total_without_tax", "total_vat"},
                     Kind::Text);
    validateOptional(object, {"comment"}, Kind::Text);
    return invoice;
}

bool Invoice::pastDueDate(const QDateTime& now) const {
    const std::optional<QDate> due = DateService::parseDate(dueDate);
    if (!due)
        throw AppError(QStringLiteral("Date d'échéance illisible : \"%1\" (jj/mm/aaaa attendu)").arg(dueDate));
    // The comparison is strict: an invoice due on the 10th is on time at 23:59:59 and late at
    // midnight.
    return QDateTime(*due, QTime(23, 59, 59)) < now;
}

Money Invoice::getAlreadyPaidAmount() const {
    return Money::read(totalWithTax) - Money::read(remainingAmount);
}

void Invoice::remainingAmountUpdated(Money paid) {
    // With 50.00 remaining, paying 20.00 gives 30.00 and paying 60.00 gives 0.00. remainingAmount
    // is left alone, so repeated calls do not add up.
    newRemainingAmount = std::max(Money::read(remainingAmount) - paid, Money()).twoDecimals();
}
