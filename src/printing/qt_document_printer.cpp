/*
 * Prepares a printer and its print dialog, and hands the dialog back unopened. Nothing is painted
 * here: the work waits in the handler of the dialog's accepted signal, which calls `paint` on the
 * chosen printer and then `printed` with the outcome.
 */
#include "printing/document_printer.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

extern "C" Q_DECL_EXPORT QDialog* korvell_print_document(QWidget* parent, const QString& documentName,
                                                         const QString& pdfFallbackPath, PaintPages paint,
                                                         std::function<void(const QString& error)> printed) {
    // QPrintDialog keeps only a plain pointer to the printer, so the copy held by the accepted
    // handler is what keeps it alive after this function returns.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfFallbackPath);
    }
    auto* dialog = new QPrintDialog(printer.get(), parent);
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setWindowTitle(QStringLiteral("Imprimer : ") + documentName);
    // The printer lives as long as the dialog that was given it.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [printer, paint = std::move(paint), printed = std::move(printed)] {
                         paint(*printer);
                         // Read after `paint` has returned, so that an error met while painting is
                         // counted.
                         printed(printer->printerState() == QPrinter::Error
                                     ? QStringLiteral("L'impression a échoué")
                                     : QString());
                     });
    return dialog;
}
