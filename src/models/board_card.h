#pragma once

#include "models/client.h"
#include "models/invoice_pending.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// One card of the orders board. An orders card stands for all the waiting orders of one
// client; a pending card for one client's pending invoices. A client with both gives two cards,
// a client with neither none.
struct BoardCard {
    enum class Kind { Orders, Pending };

    Kind kind = Kind::Orders;
    // Orders card: the client as the board received it, shared with the other holders of the
    // answer; it has at least one order.
    std::shared_ptr<const Client> client;
    // Pending card: a copy of the client's pending invoices, at least one.
    std::vector<InvoicePending> pendings;

    // What the board is sorted by: the creation date of the client's first order, or of the
    // first pending invoice; a pending invoice may have none.
    std::optional<QString> sortKey() const;

    // The cards of a board answer, most recent first: per client, in the server's order, its
    // orders card then its pending card; then sorted by sortKey (cards without one last).
    static std::vector<BoardCard> adaptForGrid(std::vector<Client> clients);
};
