/*
 * Converts amounts between texts and whole cents. The readings share parseWith, which works on
 * integers alone and gives nothing for a text it cannot hold exactly. nearestCent rounds into a
 * text first and reads that back, so its result obeys the same limits.
 */
#include "core/money.h"

#include "core/app_error.h"
#include "core/number_text.h"

#include <cmath>

namespace {

bool isDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

std::optional<Money> parseWith(const QString& text, bool commaIsPoint) {
    qsizetype at = 0;
    const bool negative = text.startsWith(u'-');
    if (negative)
        ++at;
    qint64 cents = 0;
    bool anyDigit = false;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        anyDigit = true;
        cents = cents * 10 + text[at].digitValue();
        // Checked at each digit, before the next multiplication, so that a long run of digits is
        // refused before cents can overflow.
        if (cents > Money::maximum().cents() / 100)
            return std::nullopt;
    }
    cents *= 100;
    if (at < text.size() && (text[at] == u'.' || (commaIsPoint && text[at] == u','))) {
        ++at;
        int decimals = 0;
        for (; at < text.size() && isDigit(text[at]); ++at, ++decimals) {
            anyDigit = true;
            const int digit = text[at].digitValue();
            // "12.5" gives 1200 + 50. Zeros past the cent pass, so "12.340" is 1234 while "12.345"
            // is refused.
            if (decimals == 0)
                cents += 10 * digit;
            else if (decimals == 1)
                cents += digit;
            else if (digit != 0)
                return std::nullopt;
        }
    }
    // Refuses a lone "-" or ".", and a text with characters left over, such as "12 ".
    if (!anyDigit || at != text.size() || cents > Money::maximum().cents())
        return std::nullopt;
    return Money::fromCents(negative ? -cents : cents);
}

} // namespace

std::optional<Money> Money::parse(const QString& text) { return parseWith(text, false); }

Money Money::read(const QString& text) {
    if (const std::optional<Money> amount = parse(text))
        return *amount;
    throw AppError(QStringLiteral("Montant illisible : \"%1\"").arg(text.left(40)));
}

std::optional<Money> Money::parseTyped(const QString& text) {
    const std::optional<Money> amount = parseWith(text, true);
    if (!amount || amount->isNegative())
        return std::nullopt;
    return amount;
}

std::optional<Money> Money::nearestCent(double value) {
    if (!std::isfinite(value) || std::abs(value) > double(maximum().cents()) / 100)
        return std::nullopt;
    return parse(NumberText::twoDecimals(value));
}

QString Money::twoDecimals() const {
    // The sign is written apart because -50 / 100 is 0 and would lose it: -50 cents gives "-0.50".
    const qint64 magnitude = m_cents < 0 ? -m_cents : m_cents;
    return QStringLiteral("%1%2.%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString Money::text() const {
    QString text = twoDecimals();
    // One zero at most is dropped, which keeps a decimal: "100.00" becomes "100.0".
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QString typedAmountText(const QString& typed) {
    QString text = typed.trimmed();
    text.replace(u',', u'.');
    // Comes before the final point is dropped, so a lone "." becomes "0.", then "0".
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}
