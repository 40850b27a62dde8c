/*
 * Builds a register record from a JSON object, checking more members than it keeps. Members with a
 * field in the record go through the required readers; the others are only validated for presence
 * and kind, so their values are not available to callers.
 */
#include "models/cash_register.h"

#include "models/json_reader.h"

using namespace JsonReader;

CashRegister CashRegister::fromJson(const Json& object) {
    expectObject(object, "CashRegister");
    CashRegister registerRecord;
    registerRecord.id = requiredInteger(object, "id");
    // The employee's id and code are checked but not kept; the record identifies the employee by
    // employeeName alone.
    validateRequired(object, {"employee_id"}, Kind::Integer);
    validateRequired(object, {"number", "employee_code", "opening_date"}, Kind::Text);
    // The one member that may be absent.
    validateOptional(object, {"closing_date"}, Kind::Text);
    validateRequired(object, {"week"}, Kind::Integer);
    validateRequired(object, {"rate_1", "rate_2", "rate_3", "rate_4"}, Kind::Text);
    // Amounts stay as received text; no conversion to Money or rounding takes place here, so a
    // caller that computes with them has to parse them.
    registerRecord.amountWithoutTax1 = requiredText(object, "amount_without_tax_1");
    registerRecord.amountWithoutTax2 = requiredText(object, "amount_without_tax_2");
    registerRecord.amountWithoutTax3 = requiredText(object, "amount_without_tax_3");
    registerRecord.amountWithoutTax4 = requiredText(object, "amount_without_tax_4");
    registerRecord.amountVat1 = requiredText(object, "amount_vat_1");
    registerRecord.amountVat2 = requiredText(object, "amount_vat_2");
    registerRecord.amountVat3 = requiredText(object, "amount_vat_3");
    registerRecord.amountVat4 = requiredText(object, "amount_vat_4");
    registerRecord.tax = requiredText(object, "tax");
    // Checked only: the record keeps the total without tax and the tax, but not this total.
    validateRequired(object, {"total_with_tax"}, Kind::Text);
    registerRecord.totalPayments = requiredText(object, "total_payments");
    registerRecord.cash = requiredText(object, "cash");
    registerRecord.card = requiredText(object, "card");
    registerRecord.check = requiredText(object, "check");
    validateRequired(object,
                     {"cash_report", "cheque_report", "fees_ht", "fees_ttc", "fees_tva", "fees_ns", "total_fees",
                      "sales_fees", "refund_cash", "refund_cb", "refund_cheque", "credit_days", "old_credit",
                      "unpaid", "new_credit"},
                     Kind::Text);
    registerRecord.employeeName = requiredText(object, "employee_name");
    registerRecord.totalWithoutTax = requiredText(object, "total_without_tax");
    return registerRecord;
}

QString CashRegister::toString() const {
    // A fixed text that carries neither the id nor the amounts, so two registers cannot be told
    // apart by it.
    return QStringLiteral("CashRegister");
}
