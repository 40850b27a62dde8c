#pragma once

#include <QString>

#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

// Printing, the part of the program that needs Qt Print Support. It is built into a library of
// its own (korvell_printing) that the program loads the first time the cashier prints
// (ui_kit/printing.h), not when it starts, as the invoice viewer's Qt PDF is: Qt Print Support
// and the print system it reaches (CUPS) would cost every start-up what only printing needs.
// Only this interface crosses between the two.

// Paints the document's pages on the device (QPagedPaintDevice::newPage between pages).
using PaintPages = std::function<void(QPagedPaintDevice& device)>;

// Makes the system's print dialog over `parent`, for an A4 document named `documentName`, for
// the caller to open the way the program opens its dialogs (ui_kit/printing.h). When no printer
// is installed, the printer it offers writes a PDF file at `pdfFallbackPath`. When the cashier
// confirms, `paint` paints on the chosen printer and `printed` runs with the error text of the
// print system, empty when the pages went out.
using PrintDocument = QDialog* (*)(QWidget* parent, const QString& documentName, const QString& pdfFallbackPath,
                                   PaintPages paint, std::function<void(const QString& error)> printed);
inline constexpr char printDocumentName[] = "korvell_print_document";
