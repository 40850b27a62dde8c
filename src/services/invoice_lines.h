#pragma once

#include "models/article_line.h"
#include "models/invoice_pending.h"
#include "models/rebate.h"

#include <optional>

class ControllerRegistry;

// Adds lines to the invoice being entered. A line added takes the chosen client's rebate, the
// next line number and the end of the table, and joins the focus order (a deleted line does
// not). The grid draws the table's lines; nothing here needs a widget.
class InvoiceLines final {
public:
    InvoiceLines() = delete;

    // The line rebuilt from `pendingLine` when there is one, otherwise a fresh line.
    static ArticleLinePtr make(const std::optional<Rebate>& rebate,
                               const std::optional<InvoicePendingLine>& pendingLine, int lineId, int rowIndex);

    // Appends one line, rebuilt from `pendingLine` or fresh, and returns it; `notify` says
    // whether the table's watchers are told.
    static ArticleLinePtr append(ControllerRegistry& registry,
                                 const std::optional<InvoicePendingLine>& pendingLine, bool notify);

    // Puts the line at the end of the focus order; a deleted line takes no part.
    static void putInFocusOrder(ControllerRegistry& registry, const ArticleLinePtr& line);
};
