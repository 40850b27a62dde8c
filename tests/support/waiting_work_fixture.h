/*
 * Builds, as JSON, the back-office's answers about work waiting for a client. The records nest:
 * lines made by pendingLine() go into pending(), and orders and pending invoices go into client(),
 * whose records make up the list answered at boardPath. Orders and pending invoices belong to
 * client 7 by default; passing another client id changes the id only, not the name and code
 * written beside it.
 */
#pragma once

#include "support/back_office_answers.h"
#include "core/json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Orders, pending invoices and clients as the back-office sends them, for the orders board and
// the pickers.
namespace WaitingWorkFixture {

inline const QString boardPath = QStringLiteral("/api/orders/clients");
inline QString ordersOfClientPath(qint64 clientId) { return QStringLiteral("/api/orders/client/%1").arg(clientId); }
inline QString clientPath(qint64 clientId) { return QStringLiteral("/api/clients/%1").arg(clientId); }
inline QString pendingPath(qint64 id) { return QStringLiteral("/api/invoices-pending/%1").arg(id); }
inline QString fromOrderPath(qint64 orderId) {
    return QStringLiteral("/api/invoices-pending/create-from-order/%1").arg(orderId);
}


// An order of client 7 ("Boulangerie Martin", C7), numbered "CMD-<id>".
inline Json order(int id, const QString& createdAt, std::optional<int> invoicePendingId = std::nullopt,
                  int clientId = 7) {
    // `invoice_pending_id` is present even without a pending invoice, as null, unlike the optional
    // members of pending() and client(), which are left out. Both branches are wrapped in Json
    // because a conditional needs one common type.
    return Json{{"id", id},
                {"invoice_pending_id", invoicePendingId ? Json(*invoicePendingId) : Json(nullptr)},
                {"number", QStringLiteral("CMD-%1").arg(id).toStdString()},
                {"created_at", createdAt.toStdString()},
                {"total_with_tax", "120.00"},
                {"client_id", clientId},
                {"client_name", "Boulangerie Martin"},
                {"client_code", "C7"},
                {"total_without_tax", "100.00"},
                {"total_vat", "20.00"},
                {"currency", "EUR"},
                {"paid", 0}};
}

// A line of article `articleId` ("A<articleId>") at 20 % VAT (code "4" of the main window
// fixture's VAT table).
inline Json pendingLine(int id, int articleId, const QString& quantity, const QString& price) {
    // The price is written as the unit price and as the line's total, whatever the quantity; a
    // test that depends on the total of several units has to set that member itself.
    return Json{{"id", id},
                {"article_id", articleId},
                {"article_code", QStringLiteral("A%1").arg(articleId).toStdString()},
                {"article_name", QStringLiteral("Article %1").arg(articleId).toStdString()},
                {"article_packaging", 1},
                {"quantity", quantity.toStdString()},
                {"vat_code", "4"},
                {"unit_price_without_tax", price.toStdString()},
                {"total_without_tax", price.toStdString()},
                {"created_at", "2024-03-10 09:00:00"},
                {"vat", {{"rate", "20.00"}, {"code", "4"}}},
                {"invoice_id", 1},
                {"invoice_number", "F-1"},
                {"rate", "20.00"},
                {"no_item", id}};
}

// A pending invoice numbered "F-<id>"; `createdAt` absent when empty.
inline Json pending(int id, const QString& createdAt, const QString& total = QStringLiteral("45.00"),
                    const Json& lines = Json::array(), const QString& comment = {}, int clientId = 7) {
    // The total is the text passed in, not a sum of `lines`.
    Json record{{"id", id},
                {"client_id", clientId},
                {"invoice_number", QStringLiteral("F-%1").arg(id).toStdString()},
                {"date", "10/03/2024"},
                {"client_name", "Boulangerie Martin"},
                {"client_code", "C7"},
                {"comment", comment.toStdString()},
                {"total_with_tax", total.toStdString()},
                {"lines", lines},
                {"org_id", 1},
                {"paid", 0},
                {"week", 10}};
    // Leaving the member out, rather than writing an empty text, gives a record that has no
    // creation time at all.
    if (!createdAt.isEmpty())
        record["created_at"] = createdAt.toStdString();
    return record;
}

// A client of the board; `orders` and `pendings` are left out when null.
inline Json client(int id, const QString& code, const QString& name, const Json& orders = nullptr,
                   const Json& pendings = nullptr) {
    Json record{{"id", id}, {"code", code.toStdString()}, {"name", name.toStdString()}, {"city", "Lyon"}};
    // Null means no member, but an empty array is not null: passing Json::array() writes an
    // `orders` member with nothing in it. The same holds for the pending invoices below.
    if (!orders.is_null())
        record["orders"] = orders;
    if (!pendings.is_null())
        record["invoices_pending"] = pendings;
    return record;
}

} // namespace WaitingWorkFixture
