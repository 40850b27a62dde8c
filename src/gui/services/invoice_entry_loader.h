#pragma once

class ControllerRegistry;
struct InvoicePending;

// Puts a saved pending invoice into the invoice entry, for the cashier to go on with it: the
// entry becomes that pending invoice (a later save updates it), takes its comment and its lines
// in place of the ones entered, followed by one empty line, with the totals recomputed and the
// focus on that last line. A pending invoice without lines leaves that one empty line.
//
// Throws AppError, before anything changes, when a line holds a quantity or a price that the
// entry cannot compute with: a half-loaded invoice saved later would overwrite the pending one.
class InvoiceEntryLoader final {
public:
    InvoiceEntryLoader() = delete;

    static void loadPendingInvoice(ControllerRegistry& registry, const InvoicePending& pending);
};
