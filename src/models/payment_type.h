#pragma once

#include "core/json.h"

#include <QString>

// A payment method offered by the back-office.
struct PaymentType {
    qint64 id = 0;  // sent back as "payment_method_id"
    QString name;   // read from "label"

    static PaymentType fromJson(const Json& object);
    QString toString() const;
};
