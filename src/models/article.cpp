/*
 * Builds an article from a JSON object, keeping the struct's defaults for price, packaging and VAT
 * when the reader returns no value for them.
 */
#include "models/article.h"

#include "models/json_reader.h"

using namespace JsonReader;

Article Article::fromJson(const Json& object) {
    expectObject(object, "Article");
    Article article;
    article.id = anyValueText(object, "id");
    article.name = requiredText(object, "name");
    if (auto price = optionalText(object, "price"))
        article.price = *price;
    article.code = requiredText(object, "code");
    if (auto packaging = optionalInteger(object, "sales_packaging"))
        article.salesPackaging = *packaging;
    if (auto vat = optionalRecord<Vat>(object, "vat"))
        article.vat = *vat;
    return article;
}

// Sales packaging and VAT are left out, so two articles differing only there give the same text.
QString Article::toString() const {
    return QStringLiteral("Article{article_id: ") + id + QStringLiteral(", name: ") + name
        + QStringLiteral(", price: ") + price + QStringLiteral(", code: ") + code + QStringLiteral("}");
}
