/*
 * Builds the rows of the daily costs from JSON or from a booked line, and writes them as JSON. A
 * row holds its data twice, as optional values and as input buffers, and nothing here copies one
 * into the other after construction. Since toJson reads only the values, text typed in a buffer
 * reaches the output only once the matching value is set.
 */
#include "models/cost.h"

#include "models/json_reader.h"
#include "models/json_writer.h"

using namespace JsonReader;

// Inside the parentheses each name means the parameter, not the member it hides. The buffers are
// allocated here so that they are never null in a new row; a row that has been moved from has null
// buffers and must not be printed.
Cost::Cost(std::optional<QString> code, std::optional<QString> designation, std::optional<QString> pieceNumber,
           std::optional<QString> amount, std::optional<QString> taxRate, std::optional<QString> taxAmount)
    : code(std::move(code)),
      designation(std::move(designation)),
      pieceNumber(std::move(pieceNumber)),
      amount(std::move(amount)),
      taxRate(std::move(taxRate)),
      taxAmount(std::move(taxAmount)),
      codeBuffer(std::make_unique<TextBuffer>()),
      designationBuffer(std::make_unique<TextBuffer>()),
      pieceNumberBuffer(std::make_unique<TextBuffer>()),
      amountBuffer(std::make_unique<TextBuffer>()),
      taxRateBuffer(std::make_unique<TextBuffer>()),
      taxAmountBuffer(std::make_unique<TextBuffer>()) {}

// Fills the values only; unlike a row made from a booked line, its buffers stay empty.
Cost Cost::fromJson(const Json& object) {
    expectObject(object, "Cost");
    return Cost(optionalText(object, "code"), optionalText(object, "label"), optionalText(object, "piece_number"),
                optionalText(object, "amount"), optionalText(object, "tax_rate"), optionalText(object, "tax_amount"));
}

Cost Cost::fromCashRegisterLine(const CashRegisterLine& line) {
    // Values are copied, so the row keeps no link to the line: its ids, libel and VAT code are
    // dropped.
    Cost cost(line.costCode, line.description, line.noPiece, line.amount, line.vatRate, line.vatAmount);
    // An absent value shows as an empty input, never as the word "null".
    cost.codeBuffer->setText(line.costCode);
    cost.designationBuffer->setText(line.description.value_or(QString()));
    cost.pieceNumberBuffer->setText(line.noPiece);
    cost.amountBuffer->setText(line.amount.value_or(QString()));
    cost.taxRateBuffer->setText(line.vatRate.value_or(QString()));
    cost.taxAmountBuffer->setText(line.vatAmount.value_or(QString()));
    return cost;
}

Json Cost::toJson() const {
    Json body = Json::object();
    body["code"] = JsonWriter::optionalText(code);
    // Written under another key than the "label" fromJson reads, so this output does not read back
    // as the same cost.
    body["designation"] = JsonWriter::optionalText(designation);
    body["piece_number"] = JsonWriter::optionalText(pieceNumber);
    body["amount"] = JsonWriter::optionalText(amount);
    body["tax_rate"] = JsonWriter::optionalText(taxRate);
    body["tax_amount"] = JsonWriter::optionalText(taxAmount);
    return body;
}

QString Cost::toString() const {
    // Shows values and buffers side by side, so a difference between them is visible. Six empty
    // buffers leave just five spaces after "Controller ".
    return QStringLiteral("Cost{code: ") + textOrNull(code) + QStringLiteral(", designation: ")
        + textOrNull(designation) + QStringLiteral(", pieceNumber: ") + textOrNull(pieceNumber)
        + QStringLiteral(", amount: ") + textOrNull(amount) + QStringLiteral(", taxRate: ") + textOrNull(taxRate)
        + QStringLiteral(", taxAmount: ") + textOrNull(taxAmount) + QStringLiteral("} - Controller ")
        + QStringList{codeBuffer->text(), designationBuffer->text(), pieceNumberBuffer->text(),
                      amountBuffer->text(), taxRateBuffer->text(), taxAmountBuffer->text()}
              .join(QLatin1Char(' '));
}
