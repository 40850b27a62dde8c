#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QString>

// What several test files answer on the fake back-office's side.
inline const QString loginPath = QStringLiteral("/api/user/login/cashier");

// A JSON value as the body of an answer.
inline QByteArray body(const Json& json) { return QByteArray::fromStdString(json.dump()); }
