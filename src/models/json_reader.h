#pragma once

#include "core/json.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

// Reading of back-office JSON objects member by member. Every check of a member's kind lives
// here, so the records only say which member they want and whether it may be absent.
// A missing required member or a member of another kind throws AppError with a French
// "Erreur de type" message naming the member. Null counts as absent.
namespace JsonReader {

enum class Kind {
    Integer, // a JSON number without fraction that fits a 64-bit signed integer
    Text,    // a JSON string
    Number,  // any JSON number, with or without fraction
    Object,
    Array,
};

// The value itself must be a JSON object (a record read from a list element, for instance).
void expectObject(const Json& value, const char* record);

// The member, or nullptr when it is missing or null.
const Json* find(const Json& object, const char* member);

qint64 requiredInteger(const Json& object, const char* member);
std::optional<qint64> optionalInteger(const Json& object, const char* member);
QString requiredText(const Json& object, const char* member);
std::optional<QString> optionalText(const Json& object, const char* member);
// Integers are accepted and read as floating numbers.
double requiredNumber(const Json& object, const char* member);

// Members read only to test their kind; their values are not kept.
void validateRequired(const Json& object, std::initializer_list<const char*> members, Kind kind);
void validateOptional(const Json& object, std::initializer_list<const char*> members, Kind kind);

// A text, or a number given as its text form (integers in decimal, others as
// NumberText::fromDouble); absent when missing or null; any other kind is a type error.
std::optional<QString> optionalNumberOrText(const Json& object, const char* member);

// Any value as its text form (scalarText); a missing member gives "".
QString anyValueText(const Json& object, const char* member);

// The text form of a scalar: integers in decimal, other numbers as NumberText::fromDouble,
// texts unchanged, flags "true"/"false", objects and arrays as compact JSON; null gives "".
QString scalarText(const Json& value);

// The member's array, or nullptr when missing or null.
const Json* optionalArray(const Json& object, const char* member);

// Each element read with T::fromJson, in order.
template <typename T>
std::vector<T> readList(const Json& array) {
    std::vector<T> records;
    records.reserve(array.size());
    for (const Json& element : array)
        records.push_back(T::fromJson(element));
    return records;
}

template <typename T>
std::optional<std::vector<T>> optionalList(const Json& object, const char* member) {
    if (const Json* array = optionalArray(object, member))
        return readList<T>(*array);
    return std::nullopt;
}

// A nested record: a JSON object read with T::fromJson, or absent when missing or null.
const Json* optionalObject(const Json& object, const char* member);
const Json& requiredObject(const Json& object, const char* member);

template <typename T>
std::optional<T> optionalRecord(const Json& object, const char* member) {
    if (const Json* nested = optionalObject(object, member))
        return T::fromJson(*nested);
    return std::nullopt;
}

} // namespace JsonReader

// Text forms of records show an absent value as "null", as the console output always has.
inline QString textOrNull(const std::optional<QString>& value) {
    return value.value_or(QStringLiteral("null"));
}
