#pragma once

#include "core/json.h"
#include "models/vat.h"

#include <QString>

// The line of an order or of a pending invoice as the server sends it.
struct GenericLine {
    qint64 id = 0;
    qint64 articleId = 0;
    QString articleCode;
    QString articleName;
    qint64 articlePackaging = 0;
    QString quantity;
    QString vatCode;
    QString unitPriceWithoutTax;
    QString totalWithoutTax;
    QString createdAt;
    Vat vat;

    // The members common to both kinds of line.
    static GenericLine fromJson(const Json& object);
};

struct OrderLine : GenericLine {
    static OrderLine fromJson(const Json& object);
};

struct InvoicePendingLine : GenericLine {
    static InvoicePendingLine fromJson(const Json& object);
    QString toString() const;
};
