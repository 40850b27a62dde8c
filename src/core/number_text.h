#pragma once

#include <QString>

#include <optional>

// The number texts of the program. Amounts travel and are shown as texts; these are the only
// conversions between texts and floating numbers. QString::number and printf are not used
// for them: their rounding differs on exact ties.
namespace NumberText {

// Shortest text that reads back as the same double, plain notation for magnitudes in
// [1e-6, 1e21), ".0" on whole values (9 -> "9.0"), exponent form outside (1e-7 -> "1e-7"),
// negative zero -> "-0.0".
QString fromDouble(double value);

// Rounded to two decimals on the exact binary value, exact ties away from zero, always two
// digits after the point (12.5 -> "12.50", 0.125 -> "0.13", 2.675 -> "2.67"). A negative value
// keeps its sign even when it rounds to zero (-0.001 -> "-0.00"); -0.0 -> "0.00". Magnitudes of
// 1e21 and more are written as fromDouble does.
QString twoDecimals(double value);

// Strict reading: optional sign, digits with an optional decimal point, optional exponent.
// Throws AppError (a format error, naming the text) on anything else, blanks included, and on a
// number too large for a double (1e400) or too small to be anything but zero (1e-400).
double parseNumber(const QString& text);
// Strict reading of an integer: optional sign and digits only. Throws AppError otherwise,
// also beyond the 64-bit range.
qint64 parseInteger(const QString& text);

// Lenient readings: absent instead of a format error.
std::optional<double> tryParseNumber(const QString& text);
std::optional<qint64> tryParseInteger(const QString& text);

// The cut to two decimals, on the text: a text without "." is returned as is; otherwise
// "0" is appended until two characters follow the first "." and the text is cut right after
// the second of them ("12.349" -> "12.34", "-1.999" -> "-1.99", "12." -> "12.00").
QString cutToTwoDecimals(const QString& text);

} // namespace NumberText
