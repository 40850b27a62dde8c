/*
 * Lays out HTML on A4 pages and stores the result as a PDF. paint() serves any paged device;
 * bytes() runs it on a PDF writer over a memory buffer, and save() puts finished bytes on disk.
 */
#include "services/document_pdf.h"

#include "core/app_error.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace DocumentPdf {

namespace {

constexpr double marginMillimetres = 15;
// Points, whatever the screen's font: a day of cheques fits one page.
constexpr int textPointSize = 9;

} // namespace

void paint(const QString& html, QPagedPaintDevice& device) {
    // Set before printing, since print() takes the page size from the device.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres,
                                               marginMillimetres),
                                     QPageLayout::Millimeter));
    QTextDocument document;
    QFont font = document.defaultFont();
    font.setPointSize(textPointSize);
    document.setDefaultFont(font);
    document.setHtml(html);
    document.print(&device);
}

QByteArray bytes(const QString& html, const QString& title) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block destroys the writer before `pdf` is returned, so the PDF is complete by then.
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Korvell"));
        paint(html, writer);
    }
    return pdf;
}

void save(const QByteArray& pdf, const QString& path) {
    const auto failed = [&path](const QString& reason) {
        return AppError(QStringLiteral("PDF non enregistré (") + path + QStringLiteral(") : ") + reason);
    };
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw failed(QStringLiteral("dossier impossible à créer"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    // A short write counts as a failure. Without a successful commit(), QSaveFile drops its
    // temporary file and leaves the one at `path` untouched.
    if (file.write(pdf) != pdf.size() || !file.commit())
        throw failed(file.errorString());
}

} // namespace DocumentPdf
