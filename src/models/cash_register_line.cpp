/*
 * Reads one booked cost from a JSON object, keeping codes and amounts as text.
 * Cost::fromCashRegisterLine then turns such a line into an editable row.
 */
#include "models/cash_register_line.h"

#include "models/json_reader.h"

using namespace JsonReader;

CashRegisterLine CashRegisterLine::fromJson(const Json& object) {
    expectObject(object, "CashRegisterLine");
    CashRegisterLine line;
    line.id = requiredInteger(object, "id");
    line.cashRegisterId = requiredInteger(object, "cash_register_id");
    line.costId = requiredInteger(object, "cost_id");
    line.vatId = requiredInteger(object, "vat_id");
    line.cashRegisterCode = requiredText(object, "cash_register_code");
    line.costCode = requiredText(object, "cost_code");
    // Stays optional, like the other members read this way, so that Cost can tell an absent value
    // from an empty text.
    line.description = optionalText(object, "description");
    line.libel = optionalText(object, "libel");
    line.noPiece = requiredText(object, "no_piece");
    line.amount = optionalText(object, "amount");
    line.vatCode = requiredText(object, "vat_code");
    line.vatRate = optionalText(object, "vat_rate");
    line.vatAmount = optionalText(object, "vat_amount");
    return line;
}
