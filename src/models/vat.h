#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

#include <functional>

// A VAT rate of the back-office. Two VATs are the same when their codes are; the rate text is
// not compared, so totals grouped by VAT fall into one group per code.
struct Vat {
    QString rate; // percent, as text ("20.00")
    QString code;

    static Vat fromJson(const Json& object);
    QString toString() const;

    friend bool operator==(const Vat& left, const Vat& right) { return left.code == right.code; }
};

inline size_t qHash(const Vat& vat, size_t seed = 0) noexcept {
    return qHash(vat.code, seed);
}

template <>
struct std::hash<Vat> {
    size_t operator()(const Vat& vat) const noexcept { return qHash(vat.code); }
};
