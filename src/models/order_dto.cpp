/*
 * Builds the JSON body of an order and a short text of it. OrderDTO nests the result of each
 * item's own toJson or toString, in the order of the items vector.
 */
#include "models/order_dto.h"

#include "core/number_text.h"
#include "models/json_writer.h"

#include <QStringList>

Json OrderDTOItem::toJson() const {
    Json item = Json::object();
    item["articleId"] = articleId;
    item["quantity"] = quantity;
    item["articleUnitPrice"] = articleUnitPrice;
    return item;
}

QString OrderDTOItem::toString() const {
    return QStringLiteral("{articleId: %1, quantity: %2, articleUnitPrice: %3}")
        .arg(QString::number(articleId), QString::number(quantity), NumberText::fromDouble(articleUnitPrice));
}

Json OrderDTO::toJson() const {
    Json body = Json::object();
    body["client_id"] = clientId;
    // Created as an array so that an order without items sends [] and not null.
    Json itemArray = Json::array();
    for (const OrderDTOItem& item : items)
        itemArray.push_back(item.toJson());
    body["items"] = std::move(itemArray);
    body["order_id"] = JsonWriter::optionalInteger(orderId);
    body["comment"] = JsonWriter::text(comment);
    body["due_date"] = JsonWriter::text(dueDate);
    return body;
}

// Leaves out the order id, the comment and the due date, so orders that differ only there give the
// same text.
QString OrderDTO::toString() const {
    QStringList itemTexts;
    for (const OrderDTOItem& item : items)
        itemTexts << item.toString();
    return QStringLiteral("Order{clientId: ") + QString::number(clientId) + QStringLiteral(", items: [")
        + itemTexts.join(QStringLiteral(", ")) + QStringLiteral("]}");
}
