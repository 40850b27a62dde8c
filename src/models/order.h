#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

// A customer order waiting to be invoiced. Its lines are checked on reading but not kept.
struct Order {
    qint64 id = 0;
    std::optional<qint64> invoicePendingId; // the pending invoice already made from this order
    QString number;
    QString createdAt;
    QString totalWithTax;

    static Order fromJson(const Json& object);
};
