#pragma once

#include "core/json.h"
#include "core/text_buffer.h"
#include "models/cash_register_line.h"

#include <QString>

#include <memory>
#include <optional>

// One editable row of the daily costs: six values and the six text buffers of its inputs.
// Move-only: the buffers are bound to inputs and keep their address when the cost moves.
struct Cost {
    std::optional<QString> code;
    std::optional<QString> designation; // read from "label", written as "designation"
    std::optional<QString> pieceNumber;
    std::optional<QString> amount;
    std::optional<QString> taxRate;
    std::optional<QString> taxAmount;

    std::unique_ptr<TextBuffer> codeBuffer;
    std::unique_ptr<TextBuffer> designationBuffer;
    std::unique_ptr<TextBuffer> pieceNumberBuffer;
    std::unique_ptr<TextBuffer> amountBuffer;
    std::unique_ptr<TextBuffer> taxRateBuffer;
    std::unique_ptr<TextBuffer> taxAmountBuffer;

    // Stores the values; the six buffers start empty.
    explicit Cost(std::optional<QString> code = {}, std::optional<QString> designation = {},
                  std::optional<QString> pieceNumber = {}, std::optional<QString> amount = {},
                  std::optional<QString> taxRate = {}, std::optional<QString> taxAmount = {});
    Cost(Cost&&) noexcept = default;
    Cost& operator=(Cost&&) noexcept = default;
    Cost(const Cost&) = delete;
    Cost& operator=(const Cost&) = delete;

    static Cost fromJson(const Json& object);
    // Values and buffers from a booked line; an absent value leaves its buffer empty.
    static Cost fromCashRegisterLine(const CashRegisterLine& line);

    // {"code", "designation", "piece_number", "amount", "tax_rate", "tax_amount"}, absent as null.
    Json toJson() const;
    QString toString() const;
};
