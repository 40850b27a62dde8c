/*
 * Looks up members of a JSON object, tests their kind and converts them, with one message format
 * for every refusal. The single-kind readers go through checked(), which settles the missing and
 * null cases and then asks hasKind(), so the conversion that follows meets only the type it
 * expects. optionalNumberOrText and anyValueText use find() and scalarText() instead, because they
 * accept several kinds.
 */
#include "models/json_reader.h"

#include "core/app_error.h"
#include "core/number_text.h"

#include <limits>

namespace JsonReader {
namespace {

QString expectedName(Kind kind) {
    switch (kind) {
    case Kind::Integer: return QStringLiteral("entier");
    case Kind::Text: return QStringLiteral("texte");
    case Kind::Number: return QStringLiteral("nombre");
    case Kind::Object: return QStringLiteral("objet");
    case Kind::Array: return QStringLiteral("liste");
    }
    return {};
}

// A null pointer stands for a missing member, a pointer to a JSON null for one sent as null; the
// message tells the two apart.
QString foundName(const Json* value) {
    if (!value)
        return QStringLiteral("membre absent");
    switch (value->type()) {
    case Json::value_t::null: return QStringLiteral("reçu null");
    case Json::value_t::boolean: return QStringLiteral("reçu un booléen");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return QStringLiteral("reçu un entier");
    case Json::value_t::number_float: return QStringLiteral("reçu un nombre décimal");
    case Json::value_t::string: return QStringLiteral("reçu un texte");
    case Json::value_t::object: return QStringLiteral("reçu un objet");
    case Json::value_t::array: return QStringLiteral("reçu une liste");
    default: return QStringLiteral("reçu une valeur inattendue");
    }
}

[[noreturn]] void throwTypeError(const char* member, const QString& expected, const Json* found) {
    // The arg() with several arguments fills all places in one pass, so a "%2" inside the member
    // name is not replaced in turn.
    throw AppError(QStringLiteral("Erreur de type : membre \"%1\" : %2 attendu, %3")
                       .arg(QString::fromUtf8(member), expected, foundName(found)));
}

// The parser stores non-negative integers as unsigned and negative ones as signed, and
// is_number_integer() is true for both. A signed value always fits; an unsigned one fits up to
// 9223372036854775807, so 9223372036854775808 is refused instead of turning negative in
// get<qint64>(). A number written 7.0 is stored as floating and is refused as well.
bool fitsInteger(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned())
        return true;
    return value.is_number_unsigned()
        && value.get<quint64>() <= quint64(std::numeric_limits<qint64>::max());
}

bool hasKind(const Json& value, Kind kind) {
    switch (kind) {
    case Kind::Integer: return fitsInteger(value);
    case Kind::Text: return value.is_string();
    case Kind::Number: return value.is_number();
    case Kind::Object: return value.is_object();
    case Kind::Array: return value.is_array();
    }
    return false;
}

// The member when it has the kind; nullptr when missing or null and allowed to be.
const Json* checked(const Json& object, const char* member, Kind kind, bool required) {
    const auto it = object.find(member);
    const Json* value = it == object.end() ? nullptr : &*it;
    if (!value || value->is_null()) {
        // With required set, the function either throws or returns a real pointer, which is why
        // the required readers dereference the result without a test.
        if (required)
            throwTypeError(member, expectedName(kind), value);
        return nullptr;
    }
    if (!hasKind(*value, kind))
        throwTypeError(member, expectedName(kind), value);
    return value;
}

// The value must already be known to be a string: get_ref throws the JSON library's own exception,
// not AppError, on another type.
QString toText(const Json& value) {
    return QString::fromStdString(value.get_ref<const std::string&>());
}

} // namespace

// Meant to run before the members are read: find() on a value that is not an object returns end(),
// so its members would be reported as absent instead. The record name serves only the message.
void expectObject(const Json& value, const char* record) {
    if (!value.is_object())
        throw AppError(QStringLiteral("Erreur de type : objet %1 attendu, %2")
                           .arg(QString::fromUtf8(record), foundName(&value)));
}

const Json* find(const Json& object, const char* member) {
    const auto it = object.find(member);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

qint64 requiredInteger(const Json& object, const char* member) {
    return checked(object, member, Kind::Integer, true)->get<qint64>();
}

std::optional<qint64> optionalInteger(const Json& object, const char* member) {
    if (const Json* value = checked(object, member, Kind::Integer, false))
        return value->get<qint64>();
    return std::nullopt;
}

QString requiredText(const Json& object, const char* member) {
    return toText(*checked(object, member, Kind::Text, true));
}

std::optional<QString> optionalText(const Json& object, const char* member) {
    if (const Json* value = checked(object, member, Kind::Text, false))
        return toText(*value);
    return std::nullopt;
}

double requiredNumber(const Json& object, const char* member) {
    // Integers convert too, 7 giving 7.0, but beyond 2^53 the last digits may be rounded.
    return checked(object, member, Kind::Number, true)->get<double>();
}

void validateRequired(const Json& object, std::initializer_list<const char*> members, Kind kind) {
    // The first member that fails throws, so the order of the list decides which one the message
    // names.
    for (const char* member : members)
        checked(object, member, kind, true);
}

void validateOptional(const Json& object, std::initializer_list<const char*> members, Kind kind) {
    for (const char* member : members)
        checked(object, member, kind, false);
}

std::optional<QString> optionalNumberOrText(const Json& object, const char* member) {
    const Json* value = find(object, member);
    if (!value)
        return std::nullopt;
    // Flags, objects and arrays must be stopped here, since scalarText would turn them into text
    // without complaint.
    if (!value->is_string() && !value->is_number())
        throwTypeError(member, QStringLiteral("texte ou nombre"), value);
    return scalarText(*value);
}

QString anyValueText(const Json& object, const char* member) {
    const Json* value = find(object, member);
    return value ? scalarText(*value) : QString();
}

QString scalarText(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // Integers are exact in decimal; only floating numbers need the shared number text.
    case Json::value_t::number_integer: return QString::number(value.get<qint64>());
    // Separate from the signed case so that values above the qint64 maximum keep their digits.
    case Json::value_t::number_unsigned: return QString::number(value.get<quint64>());
    case Json::value_t::number_float: return NumberText::fromDouble(value.get<double>());
    case Json::value_t::string: return toText(value);
    default: return QString::fromStdString(value.dump());
    }
}

const Json* optionalArray(const Json& object, const char* member) {
    return checked(object, member, Kind::Array, false);
}

const Json* optionalObject(const Json& object, const char* member) {
    return checked(object, member, Kind::Object, false);
}

// The reference points into the given object, so it must not outlive it.
const Json& requiredObject(const Json& object, const char* member) {
    return *checked(object, member, Kind::Object, true);
}

} // namespace JsonReader
