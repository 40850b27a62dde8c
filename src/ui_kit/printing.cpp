#include "ui_kit/printing.h"

#include "ui_kit/modal_dialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLibrary>
#include <QTextStream>

namespace Printing {

QDialog* print(QWidget* parent, const QString& documentName, const QString& pdfFallbackPath, PaintPages paint,
               std::function<void(const QString& error)> printed) {
    // Beside the program's other libraries (lib/korvell/ next to the folder of the executable), loaded
    // once and kept for the life of the process.
    static const PrintDocument printDocument = [] {
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/korvell/korvell_printing"));
        const auto found = reinterpret_cast<PrintDocument>(library.resolve(printDocumentName));
        if (!found)
            QTextStream(stderr) << "Impression non chargée : " << library.errorString() << Qt::endl;
        return found;
    }();
    if (!printDocument)
        return nullptr;
    QDialog* dialog = printDocument(parent, documentName, pdfFallbackPath, std::move(paint), std::move(printed));
    ModalDialog::open(*dialog);
    return dialog;
}

} // namespace Printing
