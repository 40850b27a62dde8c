#pragma once

#include <QByteArray>
#include <QString>

class QPagedPaintDevice;

// Lays out a rich-text document (EndOfDayDocuments) on A4 pages with 15 mm margins: on a
// printer, or into a PDF. Widget-free: the PDF is written by Qt Gui's own writer, so saving a
// document as PDF needs no print support.
namespace DocumentPdf {

// Sets the device to A4 portrait with the margins, then paints the document on it.
void paint(const QString& html, QPagedPaintDevice& device);
// The document as PDF bytes; `title` is the PDF's title.
QByteArray bytes(const QString& html, const QString& title);
// Writes the bytes at `path` atomically (the folder is made when missing); throws AppError
// when they could not be written whole, in which case a previous file stays.
void save(const QByteArray& pdf, const QString& path);

} // namespace DocumentPdf
