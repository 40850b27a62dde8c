#include "models/payment.h"

#include "core/money.h"
#include "models/json_reader.h"

using namespace JsonReader;

namespace {

// Blanks (group separators included) are dropped before reading; an absent or unreadable
// amount counts as 0. The server writes its amounts with a decimal point: a comma makes the
// text unreadable, as it does for every number the server sends.
Money amountOrZero(const std::optional<QString>& text) {
    if (!text || text->contains(u','))
        return Money();
    QString compact = *text;
    compact.removeIf([](QChar c) { return c.isSpace(); });
    return Money::parse(compact).value_or(Money());
}

} // namespace

Payment Payment::fromJson(const Json& object) {
    expectObject(object, "Payment");
    Payment payment;
    payment.id = requiredInteger(object, "id");
    payment.clientId = requiredInteger(object, "client_id");
    payment.code = optionalText(object, "code");
    payment.date = optionalText(object, "payment_date");
    payment.cash = optionalText(object, "cash");
    payment.check = optionalText(object, "check");
    payment.card = optionalText(object, "card");
    payment.remainingAmount = optionalText(object, "remaining_amount");
    payment.cashOverflow = optionalText(object, "cash_overflow");
    return payment;
}

QString Payment::toString() const {
    return QStringLiteral("Payment(id: ") + QString::number(id) + QStringLiteral(", clientId: ")
        + QString::number(clientId) + QStringLiteral(", code: ") + textOrNull(code) + QStringLiteral(", date: ")
        + textOrNull(date) + QStringLiteral(", cash: ") + textOrNull(cash) + QStringLiteral(", check: ")
        + textOrNull(check) + QStringLiteral(", card: ") + textOrNull(card)
        + QStringLiteral(", remainingAmount: ") + textOrNull(remainingAmount) + QStringLiteral(", cashOverflow: ")
        + textOrNull(cashOverflow) + QStringLiteral(")");
}

Money Payment::realAmount() const {
    return amountOrZero(cash) + amountOrZero(check) + amountOrZero(card);
}

bool Payment::hasCashOverflow() const {
    return !amountOrZero(cashOverflow).isNegative();
}
