#pragma once

#include "components/cards/card_text.h"
#include "models/client.h"

// The green card of a client's waiting orders: the client, its first order, and how many
// other orders wait ("+ 2 autres" for three orders).
class ClientOrderCard final {
public:
    ClientOrderCard() = delete;

    // `client` has at least one order.
    static CardText text(const Client& client);
};
