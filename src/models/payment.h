#pragma once

#include "core/json.h"
#include "core/money.h"

#include <QString>

#include <optional>

// A payment as recorded by the server.
struct Payment {
    qint64 id = 0;
    qint64 clientId = 0;
    std::optional<QString> code;
    std::optional<QString> date;
    std::optional<QString> cash;
    std::optional<QString> check;
    std::optional<QString> card;
    std::optional<QString> remainingAmount;
    std::optional<QString> cashOverflow; // cash to give back

    static Payment fromJson(const Json& object);
    QString toString() const;

    // cash + check + card, blanks removed; an absent or unreadable amount counts as 0.
    Money realAmount() const;
    // True unless the cash to give back is negative (absent or unreadable counts as 0).
    bool hasCashOverflow() const;
};
