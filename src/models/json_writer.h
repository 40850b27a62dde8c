#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

// Members of the bodies sent to the back-office; absent values are written as null.
namespace JsonWriter {

inline Json text(const QString& value) {
    return value.toStdString();
}

inline Json optionalText(const std::optional<QString>& value) {
    return value ? text(*value) : Json(nullptr);
}

inline Json optionalInteger(const std::optional<qint64>& value) {
    return value ? Json(*value) : Json(nullptr);
}

} // namespace JsonWriter
