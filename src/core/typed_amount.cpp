/*
 * Accepts text through Money::parseTyped, then calls Money::parse only to tell a negative number
 * from other refused text.
 */
#include "core/typed_amount.h"

#include "core/money.h"

QString TypedAmount::refusal(const QString& typed) {
    if (typed.isEmpty() || Money::parseTyped(typed))
        return {};
    const std::optional<Money> amount = Money::parse(typed);
    return amount && amount->isNegative() ? negativeText : invalidText;
}
