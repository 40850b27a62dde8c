#pragma once

#include "printing/document_printer.h"

#include <QByteArray>
#include <QString>

class QDialog;
class QWidget;

// A document printed or saved as PDF at the cashier's request, and how it went told on the
// message bar of `screen` (the dialog showing the document).
namespace DocumentOutput {

inline const QString printingUnavailableText = QStringLiteral("Impression indisponible sur ce poste");

// Opens the print dialog over `screen` (Printing::print); once the cashier has confirmed,
// "Imprimé : " and the name, or the print system's error. Null, with printingUnavailableText
// shown, when the printing library cannot be loaded.
QDialog* print(QWidget* screen, const QString& documentName, const QString& pdfFallbackPath, PaintPages paint);

// Writes the PDF at `path` atomically (DocumentPdf::save): "PDF enregistré : " and the path, or
// the error saying why it was not written.
void saveAsPdf(QWidget* screen, const QByteArray& pdf, const QString& path);

} // namespace DocumentOutput
