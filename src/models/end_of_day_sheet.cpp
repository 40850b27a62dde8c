/*
 * Totals the cheques of a closing sheet and converts the sheet to and from JSON. Amounts travel as
 * text with two decimals, and counts travel with their denomination, which reading maps back to a
 * drawer index. Reading stops with an exception at the first problem, so no half-filled sheet is
 * returned.
 */
#include "models/end_of_day_sheet.h"

#include "core/app_error.h"
#include "models/json_reader.h"

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

int denominationIndex(const QString& text) {
    const std::optional<Money> value = Money::parse(text);
    const auto& denominations = DrawerCount::denominations();
    // The loop is skipped when the text is not an amount, so unreadable and unknown denominations
    // end in the same error.
    for (int index = 0; value && index < DrawerCount::denominationCount; ++index)
        if (denominations[index] == *value)
            return index;
    throw AppError(QStringLiteral("Coupure inconnue : ") + text);
}

} // namespace

Money EndOfDaySheet::chequesTotal() const {
    Money total;
    for (const Cheque& cheque : cheques)
        total += cheque.amount;
    return total;
}

Json EndOfDaySheet::toJson() const {
    Json counts = Json::array();
    // Denominations with a zero count are written too, so the list has 15 entries.
    for (int index = 0; index < DrawerCount::denominationCount; ++index)
        counts.push_back({{"denomination", utf8(DrawerCount::denominations()[index].twoDecimals())},
                          {"count", drawer.count(index)}});
    Json chequeList = Json::array();
    for (const Cheque& cheque : cheques)
        chequeList.push_back({{"number", utf8(cheque.number)},
                              {"bank", utf8(cheque.bank)},
                              {"drawer", utf8(cheque.drawer)},
                              {"amount", utf8(cheque.amount.twoDecimals())}});
    return {{"drawer", counts}, {"float", utf8(cashFloat.twoDecimals())}, {"cheques", chequeList}};
}

EndOfDaySheet EndOfDaySheet::fromJson(const Json& object) {
    JsonReader::expectObject(object, "EndOfDaySheet");
    EndOfDaySheet sheet;
    const Json* counts = JsonReader::find(object, "drawer");
    if (!counts || !counts->is_array())
        throw AppError(QStringLiteral("Comptage des espèces absent"));
    // A denomination missing from the list keeps its count of 0; one listed twice keeps the last
    // count, since setCount replaces.
    for (const Json& entry : *counts) {
        JsonReader::expectObject(entry, "drawer");
        const qint64 count = JsonReader::requiredInteger(entry, "count");
        // Tested before setCount, which would quietly turn 100000 into 99999, and before the
        // 64-bit number is narrowed to int.
        if (count < 0 || count > DrawerCount::maximumCount)
            throw AppError(QStringLiteral("Nombre de coupures illisible : ") + QString::number(count));
        sheet.drawer.setCount(denominationIndex(JsonReader::requiredText(entry, "denomination")), int(count));
    }
    sheet.cashFloat = Money::read(JsonReader::requiredText(object, "float"));
    const Json* cheques = JsonReader::find(object, "cheques");
    if (!cheques || !cheques->is_array())
        throw AppError(QStringLiteral("Liste des chèques absente"));
    for (const Json& entry : *cheques) {
        JsonReader::expectObject(entry, "cheques");
        // Values are matched to the fields of Cheque by position. The first three are all texts,
        // so swapping two would still compile.
        sheet.cheques.push_back({JsonReader::requiredText(entry, "number"), JsonReader::requiredText(entry, "bank"),
                                 JsonReader::requiredText(entry, "drawer"),
                                 Money::read(JsonReader::requiredText(entry, "amount"))});
    }
    return sheet;
}
