#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// An amount of euros, exact to the cent. Every sum, difference, cap and comparison of money the
// program computes is done with it, never with a floating number: 10 + 0.10 is 10.10, not
// 10.0999999999999996.
//
// Amounts are read from texts: the server's ("12.50") and the cashier's ("12,5" on a French
// keypad). A text with a digit other than 0 beyond the cent is not an amount: it is refused,
// never rounded. Magnitudes are bounded (maximum()), so that a sum of a few thousand amounts
// stays far inside the 64 bits of the cents.
class Money final {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }

    // The largest magnitude read from a text: 999,999,999,999.99 €.
    static constexpr Money maximum() { return Money(99'999'999'999'999); }

    // An amount text of the server: optional "-", digits, then optionally a "." followed by
    // digits; ".5" and "12." are read as 0.50 and 12.00. Absent for anything else: an empty
    // text, blanks, a comma, an exponent, a digit other than 0 after the cent, a magnitude above
    // maximum().
    static std::optional<Money> parse(const QString& text);
    // The same, throwing AppError ("Montant illisible : ...") instead of giving nothing.
    static Money read(const QString& text);
    // What a cashier may type as an amount handed over: as parse(), with a decimal comma
    // accepted as the point, and absent for a negative amount.
    static std::optional<Money> parseTyped(const QString& text);
    // The cent nearest to a computed floating number (exact ties away from zero), as the
    // two-decimal form of the number texts rounds it; absent beyond maximum() or when not finite.
    static std::optional<Money> nearestCent(double value);

    constexpr qint64 cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isPositive() const { return m_cents > 0; }
    constexpr bool isNegative() const { return m_cents < 0; }

    // "12.50", "0.00", "-0.50".
    QString twoDecimals() const;
    // The shortest form with at least one decimal: "12.5", "100.0", "12.34", "-0.5".
    QString text() const;

    constexpr Money operator+(Money other) const { return Money(m_cents + other.m_cents); }
    constexpr Money operator-(Money other) const { return Money(m_cents - other.m_cents); }
    constexpr Money operator-() const { return Money(-m_cents); }
    constexpr Money& operator+=(Money other) { m_cents += other.m_cents; return *this; }
    constexpr Money& operator-=(Money other) { m_cents -= other.m_cents; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}

    qint64 m_cents = 0;
};

// An amount as the cashier typed it, to be sent as typed but in the server's number form: blanks
// at the ends dropped, a decimal comma written as a point ("117,90" goes out as "117.90"), a
// lone point completed (".5" as "0.5", "12." as "12").
QString typedAmountText(const QString& typed);
