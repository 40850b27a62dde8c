/*
 * Turns a client's waiting orders into card text, detailing only the first; `orders` is
 * dereferenced directly, so it must be set and not empty.
 */
#include "components/cards/client_order_card.h"

#include "components/cards/order_column.h"

CardText ClientOrderCard::text(const Client& client) {
    const std::vector<Order>& orders = *client.orders;
    CardText card{client.name, client.code, OrderColumn::lines(orders.front())};
    if (orders.size() >= 2) {
        const QString others = QStringLiteral("+ ") + QString::number(orders.size() - 1) + QStringLiteral(" autres");
        card.lines.push_back(CardTextLine{{{others}}, true});
    }
    return card;
}
