#pragma once

#include "core/json.h"
#include "models/vat.h"

#include <QString>

// A catalogue article.
struct Article {
    QString id; // whatever the server sends, as text; callers turn it back into an integer
    QString name;
    QString price = QStringLiteral("0.0"); // unit price before VAT, as text
    QString code;
    qint64 salesPackaging = 1;
    Vat vat{QStringLiteral("0.0"), QStringLiteral("0")};

    static Article fromJson(const Json& object);
    QString toString() const;
};
