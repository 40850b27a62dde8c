#pragma once

#include "printing/document_printer.h"

class QDialog;
class QWidget;

namespace Printing {

// The system's print dialog for a document (see PrintDocument), from the printing library,
// loaded the first time. Null, with why on the error output, when that library cannot be
// loaded; the caller then says printing is unavailable.
QDialog* print(QWidget* parent, const QString& documentName, const QString& pdfFallbackPath, PaintPages paint,
               std::function<void(const QString& error)> printed);

} // namespace Printing
