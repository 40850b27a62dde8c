#include "record_shapes.h"

#include <QJsonArray>

#include <cmath>
#include <functional>

namespace {

enum class Kind { Integer, Number, Text, Object, TextOrAbsent, IntegerOrAbsent, ObjectOrAbsent, ArrayOrAbsent, Any };

struct Member
{
    const char *name;
    Kind kind;
};

bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && std::trunc(value.toDouble()) == value.toDouble();
}

bool absent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

bool fits(const QJsonValue &value, Kind kind)
{
    switch (kind) {
    case Kind::Integer: return isInteger(value);
    case Kind::Number: return value.isDouble();
    case Kind::Text: return value.isString();
    case Kind::Object: return value.isObject();
    case Kind::TextOrAbsent: return absent(value) || value.isString();
    case Kind::IntegerOrAbsent: return absent(value) || isInteger(value);
    case Kind::ObjectOrAbsent: return absent(value) || value.isObject();
    case Kind::ArrayOrAbsent: return absent(value) || value.isArray();
    case Kind::Any: return !value.isUndefined();
    }
    return false;
}

QList<Member> genericLine()
{
    return {{"id", Kind::Integer}, {"article_id", Kind::Integer}, {"article_code", Kind::Text},
            {"article_name", Kind::Text}, {"article_packaging", Kind::Integer}, {"quantity", Kind::Text},
            {"vat_code", Kind::Text}, {"unit_price_without_tax", Kind::Text}, {"total_without_tax", Kind::Text},
            {"created_at", Kind::Text}, {"vat", Kind::Object}, {"rate", Kind::Text}, {"no_item", Kind::Integer}};
}

QList<Member> membersOf(Record record)
{
    switch (record) {
    case Record::Client:
        return {{"id", Kind::Integer}, {"code", Kind::Text}, {"name", Kind::Text}, {"city", Kind::Text},
                {"email", Kind::TextOrAbsent}, {"siret", Kind::TextOrAbsent}, {"address", Kind::TextOrAbsent},
                {"phone", Kind::TextOrAbsent}, {"zip_code", Kind::TextOrAbsent},
                {"last_invoice_date", Kind::TextOrAbsent}, {"last_payment_date", Kind::TextOrAbsent},
                {"balance", Kind::TextOrAbsent}, {"orders", Kind::ArrayOrAbsent}, {"stores", Kind::ArrayOrAbsent},
                {"allowed_credit", Kind::Integer}, {"discount_rate", Kind::TextOrAbsent},
                {"invoices_pending", Kind::ArrayOrAbsent}, {"rebate", Kind::ObjectOrAbsent},
                {"rebate_id", Kind::IntegerOrAbsent}};
    case Record::Store:
        return {{"id", Kind::Integer}, {"code", Kind::Text}, {"name", Kind::Text}, {"city", Kind::TextOrAbsent},
                {"client_id", Kind::Integer}, {"client_code", Kind::Text}, {"vat_number", Kind::IntegerOrAbsent},
                {"siret", Kind::TextOrAbsent}, {"address", Kind::TextOrAbsent},
                {"address_complementary", Kind::TextOrAbsent}, {"zip_code", Kind::TextOrAbsent},
                {"country_code", Kind::TextOrAbsent}, {"phone", Kind::TextOrAbsent}, {"email", Kind::TextOrAbsent}};
    case Record::Rebate:
        return {{"id", Kind::Integer}, {"code", Kind::Text}, {"amount", Kind::Text},
                {"cascade_rebates", Kind::ArrayOrAbsent}};
    case Record::CascadeRebate:
        return {{"id", Kind::Any}, {"rebate_id", Kind::Integer}, {"amount", Kind::Text}};
    case Record::Vat:
    case Record::PaymentType:
        return record == Record::Vat ? QList<Member>{{"rate", Kind::Text}, {"code", Kind::Text}}
                                     : QList<Member>{{"id", Kind::Integer}, {"label", Kind::Text}};
    case Record::Article:
        return {{"id", Kind::Any}, {"name", Kind::Text}, {"price", Kind::Text}, {"code", Kind::Text},
                {"sales_packaging", Kind::Integer}, {"vat", Kind::ObjectOrAbsent}};
    case Record::Order:
        return {{"id", Kind::Integer}, {"invoice_pending_id", Kind::IntegerOrAbsent}, {"number", Kind::Text},
                {"created_at", Kind::Text}, {"total_with_tax", Kind::Text}, {"client_id", Kind::Integer},
                {"client_name", Kind::Text}, {"client_code", Kind::Text}, {"total_without_tax", Kind::Text},
                {"total_vat", Kind::Text}, {"currency", Kind::Text}, {"paid", Kind::Number},
                {"invoice_pending_code", Kind::TextOrAbsent}, {"comment", Kind::TextOrAbsent},
                {"lines", Kind::ArrayOrAbsent}};
    case Record::OrderLine:
        return genericLine() + QList<Member>{{"order_id", Kind::Integer}, {"order_number", Kind::Text}};
    case Record::InvoicePendingLine:
        return genericLine() + QList<Member>{{"invoice_id", Kind::Integer}, {"invoice_number", Kind::Text},
                                             {"reference", Kind::TextOrAbsent}};
    case Record::InvoicePending: {
        QList<Member> members{{"id", Kind::Integer}, {"client_id", Kind::Integer},
                              {"invoice_number", Kind::TextOrAbsent}, {"date", Kind::TextOrAbsent},
                              {"client_name", Kind::TextOrAbsent}, {"client_code", Kind::TextOrAbsent},
                              {"comment", Kind::TextOrAbsent}, {"total_with_tax", Kind::Text},
                              {"created_at", Kind::TextOrAbsent}, {"lines", Kind::ArrayOrAbsent},
                              {"org_id", Kind::Integer}, {"cash_register_id", Kind::IntegerOrAbsent},
                              {"cash_register_number", Kind::TextOrAbsent}, {"client_siret", Kind::TextOrAbsent},
                              {"address", Kind::TextOrAbsent}, {"country_code", Kind::TextOrAbsent},
                              {"city", Kind::TextOrAbsent}, {"zip_code", Kind::TextOrAbsent},
                              {"store_code", Kind::TextOrAbsent}, {"paid", Kind::Number},
                              {"total_without_tax", Kind::TextOrAbsent}, {"total_vat", Kind::TextOrAbsent},
                              {"currency", Kind::TextOrAbsent}, {"type", Kind::TextOrAbsent},
                              {"week", Kind::Integer}};
        for (const char *name : {"amount_vat_1", "amount_vat_2", "amount_vat_3", "amount_vat_4",
                                 "amount_without_tax_1", "amount_without_tax_2", "amount_without_tax_3",
                                 "amount_without_tax_4"})
            members.append({name, Kind::TextOrAbsent});
        return members;
    }
    case Record::Invoice:
        return {{"id", Kind::Integer}, {"number", Kind::Text}, {"date", Kind::Text}, {"total_with_tax", Kind::Text},
                {"remaining_amount", Kind::Text}, {"due_date", Kind::Text}, {"client_id", Kind::Integer},
                {"client_code", Kind::Text}, {"client_name", Kind::Text}, {"client_siret", Kind::Text},
                {"address", Kind::Text}, {"country_code", Kind::Text}, {"zip_code", Kind::Text},
                {"city", Kind::Text}, {"currency", Kind::Text}, {"total_without_tax", Kind::Text},
                {"total_vat", Kind::Text}, {"comment", Kind::TextOrAbsent}};
    case Record::Payment:
        return {{"id", Kind::Integer}, {"client_id", Kind::Integer}, {"code", Kind::TextOrAbsent},
                {"payment_date", Kind::TextOrAbsent}, {"cash", Kind::TextOrAbsent}, {"check", Kind::TextOrAbsent},
                {"card", Kind::TextOrAbsent}, {"remaining_amount", Kind::TextOrAbsent},
                {"cash_overflow", Kind::TextOrAbsent}};
    case Record::CashRegister: {
        QList<Member> members{{"id", Kind::Integer}, {"employee_id", Kind::Integer}, {"number", Kind::Text},
                              {"employee_code", Kind::Text}, {"opening_date", Kind::Text},
                              {"closing_date", Kind::TextOrAbsent}, {"week", Kind::Integer},
                              {"employee_name", Kind::Text}};
        for (const char *name :
             {"rate_1", "rate_2", "rate_3", "rate_4", "amount_without_tax_1", "amount_without_tax_2",
              "amount_without_tax_3", "amount_without_tax_4", "amount_vat_1", "amount_vat_2", "amount_vat_3",
              "amount_vat_4", "tax", "total_with_tax", "total_payments", "cash", "card", "check", "cash_report",
              "cheque_report", "fees_ht", "fees_ttc", "fees_tva", "fees_ns", "total_fees", "sales_fees",
              "refund_cash", "refund_cb", "refund_cheque", "credit_days", "old_credit", "unpaid", "new_credit",
              "total_without_tax"})
            members.append({name, Kind::Text});
        return members;
    }
    case Record::CashRegisterLine:
        return {{"id", Kind::Integer}, {"cash_register_id", Kind::Integer}, {"cost_id", Kind::Integer},
                {"vat_id", Kind::Integer}, {"cash_register_code", Kind::Text}, {"cost_code", Kind::Text},
                {"description", Kind::TextOrAbsent}, {"libel", Kind::TextOrAbsent}, {"no_piece", Kind::Text},
                {"amount", Kind::TextOrAbsent}, {"vat_code", Kind::Text}, {"vat_rate", Kind::TextOrAbsent},
                {"vat_amount", Kind::TextOrAbsent}};
    case Record::Cost:
        return {{"code", Kind::TextOrAbsent}, {"label", Kind::TextOrAbsent}, {"piece_number", Kind::TextOrAbsent},
                {"amount", Kind::TextOrAbsent}, {"tax_rate", Kind::TextOrAbsent}, {"tax_amount", Kind::TextOrAbsent}};
    }
    return {};
}

// Records held inside a record, checked with their own rules.
QList<std::pair<const char *, Record>> nestedOf(Record record)
{
    switch (record) {
    case Record::Client:
        return {{"stores", Record::Store}, {"rebate", Record::Rebate}, {"orders", Record::Order},
                {"invoices_pending", Record::InvoicePending}};
    case Record::Rebate: return {{"cascade_rebates", Record::CascadeRebate}};
    case Record::Article: return {{"vat", Record::Vat}};
    case Record::Order: return {{"lines", Record::OrderLine}};
    case Record::OrderLine:
    case Record::InvoicePendingLine: return {{"vat", Record::Vat}};
    case Record::InvoicePending: return {{"lines", Record::InvoicePendingLine}};
    default: return {};
    }
}

}  // namespace

QStringList shapeErrors(const QJsonObject &object, Record record)
{
    QStringList errors;
    for (const Member &member : membersOf(record)) {
        if (!fits(object[QLatin1String(member.name)], member.kind))
            errors << QStringLiteral("%1 : membre « %2 » absent ou du mauvais type")
                          .arg(int(record))
                          .arg(QLatin1String(member.name));
    }
    for (const auto &[name, inner] : nestedOf(record)) {
        const QJsonValue value = object[QLatin1String(name)];
        if (value.isObject())
            errors << shapeErrors(value.toObject(), inner);
        for (const QJsonValue &element : value.toArray()) {
            if (!element.isObject())
                errors << QStringLiteral("« %1 » contient autre chose qu'un objet").arg(QLatin1String(name));
            else
                errors << shapeErrors(element.toObject(), inner);
        }
    }
    return errors;
}
