/*
 * Paints a PDF into memory and returns its bytes.
 */
#include "support/test_pdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace TestPdf {

QByteArray bytes(int pages) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // Destroyed in reverse order at the end of this scope, the painter finishes the document
        // before its bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Facture de test"));
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                writer.newPage();
            painter.drawText(QPointF(200, 400), QStringLiteral("Page %1").arg(page));
        }
    }
    return pdf;
}

} // namespace TestPdf
