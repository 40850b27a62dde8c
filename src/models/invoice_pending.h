#pragma once

#include "core/json.h"
#include "core/money.h"
#include "models/generic_line.h"

#include <QString>

#include <optional>
#include <vector>

// An invoice still being prepared or waiting for payment.
struct InvoicePending {
    qint64 id = 0;
    qint64 clientId = 0;
    std::optional<QString> invoiceNumber;
    std::optional<QString> date;
    std::optional<QString> clientName;
    std::optional<QString> clientCode;
    QString comment;
    QString totalWithTax;
    std::optional<QString> createdAt;
    std::vector<InvoicePendingLine> lines;
    QString newRemainingAmount; // starts as the total; lowered by remainingAmountUpdated

    static InvoicePending fromJson(const Json& object);

    // newRemainingAmount = total - paid, never below 0, with two decimals. An unreadable
    // total counts as 0.
    void remainingAmountUpdated(Money paid);
};
