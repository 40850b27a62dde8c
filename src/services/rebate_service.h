#pragma once

#include "models/rebate.h"

#include <QString>

// The money rules of a client's rebate. Every intermediate result is cut (truncated toward zero)
// to two decimals on its text form, never rounded: the net prices must match the back-office's
// to the cent.
class RebateService final {
public:
    RebateService() = delete;

    // The text cut to two decimals, read as a number ("12.349" -> 12.34, "12." -> 12).
    // Throws AppError (format error) when the text is not a number.
    static double parseString(const QString& text);
    // parseString of the text form of x (4.35 * 0.9 = 3.9149999999999996 -> 3.91).
    static double parseDouble(double x);

    // The net unit price of `price` (a text) after the rebate and then each cascade step in
    // order, as a text form ("9.0", "16.99"). Throws AppError when a text is not a number.
    static QString applyRebate(const QString& price, const Rebate& rebate);
};
