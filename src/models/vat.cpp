/*
 * Reads a VAT from a JSON object, in which rate and code are both required texts, and renders it.
 */
#include "models/vat.h"

#include "models/json_reader.h"

using namespace JsonReader;

Vat Vat::fromJson(const Json& object) {
    expectObject(object, "Vat");
    Vat vat;
    vat.rate = requiredText(object, "rate");
    vat.code = requiredText(object, "code");
    return vat;
}

QString Vat::toString() const {
    return QStringLiteral("Vat{rate: ") + rate + QStringLiteral(", code: ") + code + QStringLiteral("}");
}
