#pragma once

#include <functional>

class QIODevice;
class QPagedPaintDevice;
class QWidget;

// The pages of a PDF document shown one under the other in a scrolling view: the part of the
// invoice viewer that needs Qt PDF. It is built into a library of its own (korvell_pdf_pages)
// that the program loads when it shows its first invoice (pdf_pages_library.h), not when it
// starts: Qt PDF and the libraries it brings would cost every start-up some 5 ms of CPU and
// 2 MB of memory that only this viewer needs. Only this interface crosses between the two, so
// the library depends on Qt alone.
//
// In the view, the cashier scrolls, drags the page to pan, and zooms with Ctrl + wheel.
class PdfPages {
public:
    enum class Status { Loading, Ready, Unreadable };

    virtual ~PdfPages() = default;

    // The view, a child of the widget given at creation.
    virtual QWidget* view() = 0;
    virtual Status status() const = 0;
    virtual int pageCount() const = 0;

    // One zoom step in or out, or back to the page width (as when the document is shown).
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    virtual void fitToWidth() = 0;
    virtual bool fitsToWidth() const = 0;
    // The zoom factor when it is not the page width.
    virtual double zoomFactor() const = 0;

    // Paints the document once it is ready, one page of it on each page of the device (a
    // printer), as large as the device's page holds without distorting it.
    virtual void paintPages(QPagedPaintDevice& device) const = 0;
};

// What the library exports, under the name createPdfPagesName. The document is read from
// `source`, which must stay open for as long as the pages exist; `statusChanged` runs after each
// change of status after creation (the document may be ready when the function returns).
using CreatePdfPages = PdfPages* (*)(QIODevice* source, QWidget* parent, std::function<void()> statusChanged);
inline constexpr char createPdfPagesName[] = "korvell_create_pdf_pages";
