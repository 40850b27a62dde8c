/*
 * Creates article lines and adds them to the table of the invoice being entered. append gathers
 * the rebate, line number and row from the controllers, lets make build the line, then registers
 * it for focus and puts it in the table.
 */
#include "services/invoice_lines.h"

#include "controllers/client_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"

ArticleLinePtr InvoiceLines::make(const std::optional<Rebate>& rebate,
                                  const std::optional<InvoicePendingLine>& pendingLine, int lineId, int rowIndex) {
    if (pendingLine)
        return ArticleLine::fromInvoicePendingLine(rebate, *pendingLine, lineId, rowIndex);
    return std::make_shared<ArticleLine>(lineId, rowIndex, std::nullopt, rebate);
}

ArticleLinePtr InvoiceLines::append(ControllerRegistry& registry, const std::optional<InvoicePendingLine>& pendingLine,
                                    bool notify) {
    TableController& table = registry.get<TableController>();
    // Read before the row is added: with 3 lines present the new one takes index 3.
    const int rowIndex = table.lineCount();
    const int lineId = table.nextLineId();
    // A client is always chosen when a line is added; without one the line has no rebate.
    const auto& client = registry.get<ClientController>().client();
    ArticleLinePtr line = make(client ? client->rebate : std::nullopt, pendingLine, lineId, rowIndex);
    // Done before addRow, so the focus order is already settled when the table's watchers may be
    // told.
    putInFocusOrder(registry, line);
    table.addRow(line, notify);
    return line;
}

void InvoiceLines::putInFocusOrder(ControllerRegistry& registry, const ArticleLinePtr& line) {
    if (!line->isDeleted())
        registry.get<FocusController>().setLineFocus(line);
}
