#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QString>

// What several test files answer on the fake back-office's side.
inline const QString loginPath = QStringLiteral("/api/user/login/cashier");

inline QString unpaidInvoicesPath(qint64 clientId) {
    return QStringLiteral("/api/invoice/unpaid/client/%1").arg(clientId);
}
inline QString invoicePdfPath(qint64 invoiceId) { return QStringLiteral("/api/invoice/download/%1").arg(invoiceId); }

// A JSON value as the body of an answer.
inline QByteArray body(const Json& json) { return QByteArray::fromStdString(json.dump()); }
