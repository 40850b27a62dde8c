#include "models/order.h"

#include "models/generic_line.h"
#include "models/json_reader.h"

using namespace JsonReader;

Order Order::fromJson(const Json& object) {
    expectObject(object, "Order");
    // "paid" may come as an integer (0) or with a fraction; either is a number.
    requiredNumber(object, "paid");
    Order order;
    order.id = requiredInteger(object, "id");
    order.invoicePendingId = optionalInteger(object, "invoice_pending_id");
    order.number = requiredText(object, "number");
    order.createdAt = requiredText(object, "created_at");
    order.totalWithTax = requiredText(object, "total_with_tax");
    validateRequired(object, {"client_id"}, Kind::Integer);
    validateRequired(object, {"client_name", "client_code", "total_without_tax", "total_vat", "currency"},
                     Kind::Text);
    validateOptional(object, {"invoice_pending_code", "comment"}, Kind::Text);
    // The lines are checked so that a malformed order is refused, but the board does not keep them.
    optionalList<OrderLine>(object, "lines");
    return order;
}
