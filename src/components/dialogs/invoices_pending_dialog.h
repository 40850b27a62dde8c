#pragma once

#include "components/dialogs/waiting_picker_dialog.h"
#include "models/invoice_pending.h"

// "Factures en attente": a client's pending invoices, most recent first (those without a
// creation date last), one entry per pending invoice ("date - number - total with tax €").
// Choosing one loads it into the invoice entry.
class InvoicesPendingDialog final : public RecordPickerDialog<InvoicePending> {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Factures en attente");

    InvoicesPendingDialog(ControllerRegistry& registry, std::vector<InvoicePending> pendings, Load load,
                          QWidget* screen);

    static QString entryText(const InvoicePending& pending);
};
