#pragma once

#include <QString>

// An amount the cashier types as money handed over: a number with at most two decimals, a
// decimal point or comma, never negative (Money::parseTyped). What the input says under it
// when it is not one.
namespace TypedAmount {

inline const QString invalidText = QStringLiteral("Veuillez saisir un montant valide !");
inline const QString negativeText = QStringLiteral("Le montant ne peut pas être négatif !");

// Why `typed` is refused as an amount; empty when it is one, and when nothing is typed.
QString refusal(const QString& typed);

} // namespace TypedAmount
