#pragma once

#include "core/json.h"
#include "core/money.h"

#include <QDateTime>
#include <QString>

// A final invoice with what remains due on it.
struct Invoice {
    qint64 id = 0;
    QString number;
    QString date;
    QString totalWithTax;
    QString remainingAmount; // as received, or as written back after a detailed payment turn
    QString dueDate;         // "dd/MM/yyyy"
    QString newRemainingAmount;

    static Invoice fromJson(const Json& object);

    // True once the due day is over (after 23:59:59 of the due date, local time).
    // Throws AppError when the due date is not a "dd/MM/yyyy" date.
    bool pastDueDate(const QDateTime& now = QDateTime::currentDateTime()) const;
    // totalWithTax - remainingAmount; throws AppError when either is not an amount.
    Money getAlreadyPaidAmount() const;
    // newRemainingAmount = remainingAmount - paid, never below 0, with two decimals.
    // Always starts from remainingAmount. Throws AppError when it is not an amount.
    void remainingAmountUpdated(Money paid);
};
