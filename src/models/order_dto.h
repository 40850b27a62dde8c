#pragma once

#include "core/json.h"

#include <QString>

#include <optional>
#include <vector>

// One article line of a pending invoice sent to the server.
struct OrderDTOItem {
    qint64 articleId = 0;
    qint64 quantity = 0;
    double articleUnitPrice = 0.0;

    Json toJson() const; // {"articleId", "quantity", "articleUnitPrice"}
    QString toString() const;

    bool operator==(const OrderDTOItem&) const = default;
};

// The body that creates (orderId absent) or updates a pending invoice.
struct OrderDTO {
    using Item = OrderDTOItem;

    qint64 clientId = 0;
    std::vector<OrderDTOItem> items;
    std::optional<qint64> orderId;
    QString comment;
    QString dueDate; // "dd/MM/yyyy"

    // {"client_id", "items", "order_id" (null when absent), "comment", "due_date"}
    Json toJson() const;
    QString toString() const;

    // Whether two saves send the same body.
    bool operator==(const OrderDTO&) const = default;
};
