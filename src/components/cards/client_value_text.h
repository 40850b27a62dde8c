#pragma once

#include <QString>

#include <optional>

// A value of the chosen client as the client panel shows it: "-" when it is absent.
inline QString clientValueText(const std::optional<QString>& value) { return value.value_or(QStringLiteral("-")); }
