/*
 * Holds a booked cost with its links to a register, a cost and a VAT entry. Optional members are
 * those a line may lack; the plain ones are required by fromJson.
 */
#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

// One cost booked on the current cash register.
struct CashRegisterLine {
    qint64 id = 0;
    qint64 cashRegisterId = 0;
    qint64 costId = 0;
    qint64 vatId = 0;
    QString cashRegisterCode;
    QString costCode;
    std::optional<QString> description;
    std::optional<QString> libel;
    QString noPiece;
    std::optional<QString> amount;
    QString vatCode;
    std::optional<QString> vatRate;
    std::optional<QString> vatAmount;

    static CashRegisterLine fromJson(const Json& object);
};
