#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Amounts the server adds up are whole cents (qint64); rates are hundredths of a percent
// ("20.00" is 2000). Line prices follow the cash desk's floating-point rules so that the
// server and the screen agree to the cent.
namespace money {

// Sums over many records (a day's sales) are formed on 128 bits, so that no count of records
// can overflow them.
__extension__ typedef __int128 WideCents;

// The largest amount in euros the server takes from a request (payments, costs). Bounds on what
// comes in keep every sum of cents and every cents × rate product inside 64 bits.
inline constexpr double largestAmount = 1e9;
inline constexpr qint64 largestCents = 100'000'000'000;

// Shortest decimal text that reads back as the same number, plain notation ("85.5", "9").
QString shortestText(double value);

// Cut to two decimals on the text: "12.349" gives 12.34, "-1.999" gives -1.99.
double cutToTwoDecimals(const QString &text);

// Rounded to cents on the exact binary value, an exact tie going away from zero. Throws
// std::out_of_range beyond what 64-bit cents hold; requests are checked against the limits
// before, so that is never reached from outside.
qint64 roundToCents(double value);

// "12.34", "-0.50", "0.00".
QString centsText(WideCents cents);

// A unit price as stored: two decimals when that is exact ("12.50"), else the shortest text.
QString priceText(double value);

// An amount typed by a person: blanks dropped, a decimal comma accepted, rounded to cents.
// Absent when the text is not a finite number or lies beyond largestAmount.
std::optional<qint64> parseCents(const QString &text);

// True when a typed amount is written to the cent: blanks dropped, a decimal comma accepted,
// an optional sign, digits and at most two decimals, no exponent ("12", "12,5", "-3.40"; not
// "0.005", "1e3" or "douze"). Such a text reads back exactly through parseCents.
bool isWrittenToTheCent(const QString &text);

// An exact amount in millionths of a euro rounded to cents the way the cash desk's price panel
// shows it: the panel holds the exact amount, turns it into the nearest double and rounds that
// to the cent on its binary value. An exact tie thus goes to the side its double lies on
// (1.055 shows 1.05, its nearest double lying below), so this is not a plain half-up rounding.
qint64 roundAsShown(WideCents millionths);

}  // namespace money
