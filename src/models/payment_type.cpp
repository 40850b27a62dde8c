/*
 * Reads a payment method from its JSON record, throwing unless "id" is an integer and "label" a
 * text, and gives its text form.
 */
#include "models/payment_type.h"

#include "models/json_reader.h"

using namespace JsonReader;

PaymentType PaymentType::fromJson(const Json& object) {
    expectObject(object, "PaymentType");
    PaymentType type;
    type.id = requiredInteger(object, "id");
    type.name = requiredText(object, "label");
    return type;
}

QString PaymentType::toString() const {
    return QStringLiteral("PaymentType{id: ") + QString::number(id) + QStringLiteral(", name: ") + name
        + QStringLiteral("}");
}
