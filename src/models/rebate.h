#pragma once

#include "core/json.h"

#include <QString>

#include <optional>
#include <vector>

// One step of a rebate, applied after the previous ones.
struct CascadeRebate {
    QString id; // whatever the server sends, as text (the number 7 gives "7")
    qint64 rebateId = 0;
    QString amount; // percent, as text

    static CascadeRebate fromJson(const Json& object);
    QString toString() const;
};

// A client's rebate with its cascade steps, in server order.
struct Rebate {
    qint64 id = 0;
    QString code;
    QString amount; // percent, as text
    std::optional<std::vector<CascadeRebate>> cascadeRebates;

    static Rebate fromJson(const Json& object);
    QString toString() const;
};
