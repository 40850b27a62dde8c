/*
 * Turns clients into board cards and orders the cards by date. Each list is checked to be
 * non-empty before its card is built, which is what lets sortKey call front() without a check.
 */
#include "models/board_card.h"

#include "models/most_recent_first.h"

std::optional<QString> BoardCard::sortKey() const {
    if (kind == Kind::Orders)
        return client->orders->front().createdAt;
    return pendings.front().createdAt;
}

std::vector<BoardCard> BoardCard::adaptForGrid(std::vector<Client> clients) {
    std::vector<BoardCard> cards;
    cards.reserve(clients.size());
    for (Client& client : clients) {
        const bool hasOrders = client.orders && !client.orders->empty();
        const bool hasPendings = client.invoicesPending && !client.invoicesPending->empty();
        // Copied before the client is moved into the orders card, because its lists cannot be
        // relied on afterwards.
        BoardCard pendingCard{Kind::Pending, nullptr, hasPendings ? *client.invoicesPending : std::vector<InvoicePending>{}};
        if (hasOrders)
            cards.push_back(BoardCard{Kind::Orders, std::make_shared<const Client>(std::move(client)), {}});
        if (hasPendings)
            cards.push_back(std::move(pendingCard));
    }
    MostRecentFirst::sort(cards, [](const BoardCard& card) { return card.sortKey(); });
    return cards;
}
