/*
 * Holds a register's id, employee name and amounts, the amounts as text. A default-built record
 * has id 0 and empty strings until fromJson fills it.
 */
#pragma once

#include "core/json.h"

#include <QString>

// The day's cash register with its totals.
struct CashRegister {
    qint64 id = 0;
    QString amountWithoutTax1;
    QString amountWithoutTax2;
    QString amountWithoutTax3;
    QString amountWithoutTax4;
    QString amountVat1;
    QString amountVat2;
    QString amountVat3;
    QString amountVat4;
    QString tax;
    QString totalWithoutTax;
    QString totalPayments;
    QString cash;
    QString card;
    QString check;
    QString employeeName;

    static CashRegister fromJson(const Json& object);
    QString toString() const;
};
