/*
 * Turns an order into two card text lines, each a fixed label joined to the order's own text.
 */
#include "components/cards/order_column.h"

std::vector<CardTextLine> OrderColumn::lines(const Order& order) {
    return {CardTextLine{{{QStringLiteral("Date : ") + order.createdAt}}},
            CardTextLine{{{QStringLiteral("N° commande : ") + order.number}}}};
}
