#pragma once

#include "components/cards/card_text.h"
#include "models/invoice_pending.h"

#include <vector>

// The pink card of a client's pending invoices: the client and date of the first one, then
// either its number and total with tax, or how many pending invoices wait.
class ClientPendingCard final {
public:
    ClientPendingCard() = delete;

    // `pendings` holds at least one pending invoice.
    static CardText text(const std::vector<InvoicePending>& pendings);
};
