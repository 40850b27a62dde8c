#pragma once

#include "models/invoice.h"
#include "models/invoice_pending.h"

#include <QString>

#include <optional>

// The document a payment is taken for: an unpaid invoice, or the pending invoice just saved
// from the invoice entry. Callers give exactly one of the two.
struct DocumentToPay {
    std::optional<Invoice> invoice;
    std::optional<InvoicePending> pending;

    // The amount due as received, never reformatted: the invoice's remaining amount, else the
    // pending invoice's total with tax, else "0.00".
    QString amountDue() const {
        if (invoice)
            return invoice->remainingAmount;
        if (pending)
            return pending->totalWithTax;
        return QStringLiteral("0.00");
    }
};
