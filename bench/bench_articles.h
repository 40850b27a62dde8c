#pragma once

#include "models/article.h"
#include "models/vat.h"

#include <vector>

// Article i of a benchmark invoice: its rate one after another of the VAT table, a price between
// 1.00 and 97.99, a package of 1 to 12.
inline Article benchArticle(const std::vector<Vat>& vats, int i) {
    Article article;
    article.id = QString::number(100 + i);
    article.name = QStringLiteral("Article %1").arg(i);
    article.price = QStringLiteral("%1.%2").arg(1 + i % 97).arg(i % 100, 2, 10, QLatin1Char('0'));
    article.code = QStringLiteral("A%1").arg(i);
    article.salesPackaging = 1 + i % 12;
    article.vat = vats[std::size_t(i) % vats.size()];
    return article;
}
