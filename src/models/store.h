#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

// One store (delivery site) of a client.
struct Store {
    qint64 id = 0;
    QString code;
    QString name;
    std::optional<QString> city;

    static Store fromJson(const Json& object);
    QString toString() const;
};
