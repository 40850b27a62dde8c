#pragma once

#include "components/cards/card_text.h"
#include "models/order.h"

#include <vector>

// The lines that show one order on a card: its date, then its number.
class OrderColumn final {
public:
    OrderColumn() = delete;

    static std::vector<CardTextLine> lines(const Order& order);
};
