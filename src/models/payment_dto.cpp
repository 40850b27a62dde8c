/*
 * Gathers the lines of a payment and writes them, in the order they were added, as its JSON body.
 */
#include "models/payment_dto.h"

#include "models/json_writer.h"

Json PaymentLinesDTO::toJson() const {
    Json line = Json::object();
    line["invoicePendingId"] = JsonWriter::optionalInteger(invoicePendingId);
    line["invoiceId"] = JsonWriter::optionalInteger(invoiceId);
    line["payment_method_id"] = paymentMethodId;
    line["payment_amount"] = JsonWriter::text(paymentAmount);
    return line;
}

void PaymentDTO::addLine(qint64 paymentMethodId, QString amount, std::optional<qint64> invoiceId,
                         std::optional<qint64> invoicePendingId) {
    // The values follow the field order of PaymentLinesDTO, pending invoice before invoice, the
    // reverse of the parameters. Swapping them would still compile but put the amount on the wrong
    // document.
    paymentLines.push_back(PaymentLinesDTO{paymentMethodId, std::move(amount), invoicePendingId, invoiceId});
}

Json PaymentDTO::toJson() const {
    Json body = Json::object();
    body["clientId"] = JsonWriter::optionalInteger(clientId);
    Json lines = Json::array();
    for (const PaymentLinesDTO& line : paymentLines)
        lines.push_back(line.toJson());
    body["paymentLines"] = std::move(lines);
    return body;
}
