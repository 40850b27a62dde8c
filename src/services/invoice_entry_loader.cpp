#include "services/invoice_entry_loader.h"

#include "controllers/client_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/invoice_comment_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "models/invoice_pending.h"
#include "services/invoice_lines.h"

void InvoiceEntryLoader::loadPendingInvoice(ControllerRegistry& registry, const InvoicePending& pending) {
    const auto& client = registry.get<ClientController>().client();
    for (const InvoicePendingLine& line : pending.lines)
        InvoiceLines::make(client ? client->rebate : std::nullopt, line, 0, 0);
    registry.get<ClientController>().setInvoicePendingId(pending.id);
    registry.get<InvoiceCommentController>().setComment(pending.comment);
    // Without lines too: the entry now stands for this pending invoice, and the lines of the
    // invoice it replaces would be saved into it.
    TableController& table = registry.get<TableController>();
    table.resetTable();
    // The table's watchers are told once, by the recomputation of the totals.
    for (const InvoicePendingLine& line : pending.lines)
        InvoiceLines::append(registry, line, false);
    InvoiceLines::append(registry, std::nullopt, false);
    table.updatePrices();
    registry.get<FocusController>().lastLineRequestFocus();
}
