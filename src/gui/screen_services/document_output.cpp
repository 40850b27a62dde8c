/*
 * Runs a print or a PDF save and turns its result into a message on the screen. Printing reports
 * later, through a callback, whereas saving is finished when the call returns.
 */
#include "gui/screen_services/document_output.h"

#include "core/app_error.h"
#include "gui/screen_services/snack_bar_service.h"
#include "services/document_pdf.h"
#include "ui_kit/printing.h"

namespace DocumentOutput {

QDialog* print(QWidget* screen, const QString& documentName, const QString& pdfFallbackPath, PaintPages paint) {
    // The print dialog is a child of the screen: the screen is there when the dialog reports.
    QDialog* dialog =
        Printing::print(screen, documentName, pdfFallbackPath, std::move(paint), [screen, documentName](const QString& error) {
            // An empty error text means success; the document name was copied into the callback
            // because the caller's string may be gone by then.
            if (error.isEmpty())
                SnackBarService::showSuccess(screen, QStringLiteral("Imprimé : ") + documentName);
            else
                SnackBarService::showError(screen, error);
        });
    // Without a dialog there is nothing for the cashier to confirm, so the message is shown here.
    if (!dialog)
        SnackBarService::showError(screen, printingUnavailableText);
    return dialog;
}

void saveAsPdf(QWidget* screen, const QByteArray& pdf, const QString& path) {
    try {
        DocumentPdf::save(pdf, path);
        // Reached only when the save did not throw, so success and error are never both shown.
        SnackBarService::showSuccess(screen, QStringLiteral("PDF enregistré : ") + path);
    } catch (const AppError& error) {
        SnackBarService::showError(screen, error);
    }
}

} // namespace DocumentOutput
