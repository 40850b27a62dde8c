/*
 * Reads the lines of orders and pending invoices. GenericLine reads the shared members; each
 * derived type calls it first, then checks the members of its own kind without storing them. An
 * error in a shared member therefore comes up before one in a specific member.
 */
#include "models/generic_line.h"

#include "models/json_reader.h"

using namespace JsonReader;

GenericLine GenericLine::fromJson(const Json& object) {
    expectObject(object, "Ligne");
    GenericLine line;
    line.id = requiredInteger(object, "id");
    line.articleId = requiredInteger(object, "article_id");
    line.articleCode = requiredText(object, "article_code");
    line.articleName = requiredText(object, "article_name");
    line.articlePackaging = requiredInteger(object, "article_packaging");
    // Quantity and prices stay as text, while the packaging is an integer.
    line.quantity = requiredText(object, "quantity");
    line.vatCode = requiredText(object, "vat_code");
    line.unitPriceWithoutTax = requiredText(object, "unit_price_without_tax");
    line.totalWithoutTax = requiredText(object, "total_without_tax");
    line.createdAt = requiredText(object, "created_at");
    line.vat = Vat::fromJson(requiredObject(object, "vat"));
    return line;
}

OrderLine OrderLine::fromJson(const Json& object) {
    // The parsed common part initialises the base, and the derived type adds no field of its own.
    OrderLine line{GenericLine::fromJson(object)};
    validateRequired(object, {"order_id", "no_item"}, Kind::Integer);
    validateRequired(object, {"order_number", "rate"}, Kind::Text);
    return line;
}

InvoicePendingLine InvoicePendingLine::fromJson(const Json& object) {
    InvoicePendingLine line{GenericLine::fromJson(object)};
    validateRequired(object, {"invoice_id", "no_item"}, Kind::Integer);
    validateRequired(object, {"invoice_number", "rate"}, Kind::Text);
    // Of the members checked for this kind of line, the one that may be absent.
    validateOptional(object, {"reference"}, Kind::Text);
    return line;
}

QString InvoicePendingLine::toString() const {
    // Quantity and unit price are separated by a space only, so quantity 2 at 1.50 shows as "2
    // 1.50".
    return QString::number(id) + QLatin1Char(' ') + articleCode + QLatin1Char(' ') + articleName
        + QStringLiteral(", ") + quantity + QLatin1Char(' ') + unitPriceWithoutTax + QStringLiteral(", ")
        + totalWithoutTax + QStringLiteral(", ") + vatCode;
}
