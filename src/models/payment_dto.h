#pragma once

#include "core/json.h"

#include <QString>

#include <optional>
#include <vector>

// One line of a payment submission: an amount paid with one method on one document.
struct PaymentLinesDTO {
    qint64 paymentMethodId = 0;
    QString paymentAmount;
    std::optional<qint64> invoicePendingId;
    std::optional<qint64> invoiceId;

    // {"invoicePendingId", "invoiceId", "payment_method_id", "payment_amount"}, absent ids null.
    Json toJson() const;
};

// The body of a new payment, its lines in the order they were added.
struct PaymentDTO {
    std::optional<qint64> clientId;
    std::vector<PaymentLinesDTO> paymentLines;

    void addLine(qint64 paymentMethodId, QString amount, std::optional<qint64> invoiceId = {},
                 std::optional<qint64> invoicePendingId = {});
    // {"clientId" (null when absent), "paymentLines": [...]}
    Json toJson() const;
};
