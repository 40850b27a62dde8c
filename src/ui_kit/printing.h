#pragma once

#include "printing/document_printer.h"

class QDialog;
class QWidget;

namespace Printing {

// Opens the system's print dialog for a document (see PrintDocument), from the printing library
// loaded the first time, as the program's dialogs open (ModalDialog::open: the keyboard goes
// back to the window below when it closes), and returns it. Null, with why on the error output,
// when that library cannot be loaded; the caller then says printing is unavailable.
QDialog* print(QWidget* parent, const QString& documentName, const QString& pdfFallbackPath, PaintPages paint,
               std::function<void(const QString& error)> printed);

} // namespace Printing
