/*
 * Converts amounts between text, double and whole cents. Typed text is stripped of blanks, read as
 * a double, then rounded on its exact binary value; on the way back, cents are written with
 * integer arithmetic, so no second rounding creeps in. Nothing is kept between calls, and
 * conversions from double to cents all go through roundToCents, which settles ties in one way.
 */
#include "money.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace money {

namespace {

QString withoutBlanksAndComma(const QString &text)
{
    QString cleaned;
    for (const QChar c : text) {
        if (!c.isSpace())
            cleaned.append(c == QLatin1Char(',') ? QLatin1Char('.') : c);
    }
    return cleaned;
}

}  // namespace

QString shortestText(double value)
{
    // Without an exponent the text can be long: 309 digits before the point for the largest
    // doubles, more than 320 after it for the tiniest.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    return QString::fromLatin1(buffer.data(), int(result.ptr - buffer.data()));
}

double cutToTwoDecimals(const QString &text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text.toDouble();
    QString padded = text;
    // "85.5" becomes "85.50" before the cut. Working on characters avoids binary errors: 0.29 *
    // 100 is 28.999999999999996, which would cut to 28.
    while (padded.size() - point - 1 < 2)
        padded.append(QLatin1Char('0'));
    return padded.left(point + 3).toDouble();
}

qint64 roundToCents(double value)
{
    // The exact decimal expansion of the double decides the rounding, not a second rounding
    // by the formatter (which breaks exact ties towards even).
    static constexpr int exactDigits = 1100;
    // A double has at most 1074 digits after the point, so 1100 write it exactly.
    std::array<char, exactDigits + 400> buffer{};
    const double magnitude = std::fabs(value);
    // Written as a negation so that NaN is refused too; 9e16 euros are 9e18 cents, just under the
    // 64-bit limit.
    if (!(magnitude < 9e16))
        throw std::out_of_range("montant hors limites");
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, exactDigits);
    const QByteArray digits(buffer.data(), int(result.ptr - buffer.data()));
    const qsizetype point = digits.indexOf('.');
    qint64 cents = digits.left(point).toLongLong() * 100
                   + (digits.at(point + 1) - '0') * 10 + (digits.at(point + 2) - '0');
    // The third decimal alone decides, because the digits are exact: 1.005 is stored as
    // 1.00499..., so it stays at 100 cents.
    if (digits.at(point + 3) >= '5')
        ++cents;
    return value < 0 ? -cents : cents;
}

QString centsText(WideCents cents)
{
    WideCents magnitude = cents < 0 ? -cents : cents;
    const int hundredths = int(magnitude % 100);
    magnitude /= 100;
    // QString::arg has no 128-bit form: the euros are written digit by digit.
    QString euros;
    // The body runs at least once, so zero euros give "0" and not an empty text.
    do {
        euros.prepend(QLatin1Char(char('0' + int(magnitude % 10))));
        magnitude /= 10;
    } while (magnitude > 0);
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString(), euros)
        .arg(hundredths, 2, 10, QLatin1Char('0'));
}

QString priceText(double value)
{
    const qint64 cents = roundToCents(value);
    // 12.5 gives 1250 cents, which read back as 12.5, hence "12.50"; 0.125 gives 13 cents, which
    // do not, hence "0.125".
    if (double(cents) / 100.0 == value)
        return centsText(cents);
    return shortestText(value);
}

std::optional<qint64> parseCents(const QString &text)
{
    bool ok = false;
    const double value = withoutBlanksAndComma(text).toDouble(&ok);
    // The limit is tested before rounding, so roundToCents cannot throw here.
    if (!ok || !std::isfinite(value) || std::fabs(value) > largestAmount)
        return std::nullopt;
    return roundToCents(value);
}

bool isWrittenToTheCent(const QString &text)
{
    static const QRegularExpression toTheCent(QStringLiteral("^[+-]?(\\d+(\\.\\d{0,2})?|\\.\\d{1,2})$"));
    return toTheCent.match(withoutBlanksAndComma(text)).hasMatch();
}

qint64 roundAsShown(WideCents millionths)
{
    // Below 2^53 the conversion to double is exact, so the division rounds only once and gives the
    // nearest double.
    return roundToCents(double(millionths) / 1e6);
}

}  // namespace money
