/*
 * Turns a JSON object into a store, keeping its id, code, name and city, and writes the last three
 * out as text.
 */
#include "models/store.h"

#include "models/json_reader.h"

using namespace JsonReader;

Store Store::fromJson(const Json& object) {
    expectObject(object, "Store");
    Store store;
    store.id = requiredInteger(object, "id");
    store.code = requiredText(object, "code");
    store.name = requiredText(object, "name");
    store.city = optionalText(object, "city");
    // From here on the fields are only checked: client_id and the others go through validation,
    // but none of their values reaches the returned store.
    validateRequired(object, {"client_id"}, Kind::Integer);
    validateRequired(object, {"client_code"}, Kind::Text);
    validateOptional(object, {"vat_number"}, Kind::Integer);
    validateOptional(object,
                     {"siret", "address", "address_complementary", "zip_code", "country_code", "phone", "email"},
                     Kind::Text);
    return store;
}

QString Store::toString() const {
    return QStringLiteral("Store{code: ") + code + QStringLiteral(", name: ") + name + QStringLiteral(", city: ")
        + textOrNull(city) + QStringLiteral("}");
}
