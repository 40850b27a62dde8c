#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Amounts the server adds up are whole cents (qint64); rates are hundredths of a percent
// ("20.00" is 2000). Line prices follow the cash desk's floating-point rules so that the
// server and the screen agree to the cent.
namespace money {

// The largest amount in euros the server takes from a request (payments, costs). Bounds on what
// comes in keep every sum of cents and every cents × rate product inside 64 bits.
inline constexpr double largestAmount = 1e9;

// Shortest decimal text that reads back as the same number, plain notation ("85.5", "9").
QString shortestText(double value);

// Cut to two decimals on the text: "12.349" gives 12.34, "-1.999" gives -1.99.
double cutToTwoDecimals(const QString &text);

// Rounded to cents on the exact binary value, an exact tie going away from zero. Throws
// std::out_of_range beyond what 64-bit cents hold; requests are checked against the limits
// before, so that is never reached from outside.
qint64 roundToCents(double value);

// "12.34", "-0.50", "0.00".
QString centsText(qint64 cents);

// A unit price as stored: two decimals when that is exact ("12.50"), else the shortest text.
QString priceText(double value);

// An amount typed by a person: blanks dropped, a decimal comma accepted, rounded to cents.
// Absent when the text is not a finite number or lies beyond largestAmount.
std::optional<qint64> parseCents(const QString &text);

// cents × hundredths-of-a-percent / 100 %, rounded half away from zero.
qint64 percentOf(qint64 cents, qint64 rateHundredths);

}  // namespace money
