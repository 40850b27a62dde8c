/*
 * Hands a client's pending invoices to RecordPickerDialog, together with the function that writes
 * an entry and the question about replacing the current invoice.
 */
#include "components/dialogs/invoices_pending_dialog.h"

#include "components/dialogs/override_dialog.h"

InvoicesPendingDialog::InvoicesPendingDialog(ControllerRegistry& registry, std::vector<InvoicePending> pendings,
                                             Load load, QWidget* screen)
    : RecordPickerDialog(registry, titleText, OverrideDialog::pendingQuestion, std::move(pendings),
                         &InvoicesPendingDialog::entryText, std::move(load), screen) {}

QString InvoicesPendingDialog::entryText(const InvoicePending& pending) {
    // A missing date or number leaves its place empty but keeps the separators, as in " - 12 -
    // 30.00 €".
    return pending.date.value_or(QString()) + QStringLiteral(" - ") + pending.invoiceNumber.value_or(QString()) +
           QStringLiteral(" - ") + pending.totalWithTax + QStringLiteral(" €");
}
