#include "pdf_pages/pdf_pages.h"

#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr double zoomStep = 1.25;
constexpr double minZoom = 0.25;
constexpr double maxZoom = 8.0;
// Pages are printed as images rendered at the printer's resolution up to this one: finer gains
// nothing a cashier can see on paper, and an A4 page at a printer's 1200 dpi would take 550 MB.
constexpr int maxPrintDotsPerInch = 300;
constexpr double pointsPerInch = 72.0;

class QtPdfPages final : public QObject, public PdfPages {
public:
    QtPdfPages(QIODevice* source, QWidget* parent, std::function<void()> statusChanged)
        : m_document(new QPdfDocument(this)), m_view(new QPdfView(parent)), m_statusChanged(std::move(statusChanged)) {
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        m_view->setPageSpacing(12);
        // Pages are rendered on the user-interface thread: Qt 6.4's rendering thread can still be
        // reading the document while the viewer closes, and crashes. An invoice has a page or two.
        if (auto* renderer = m_view->findChild<QPdfPageRenderer*>())
            renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
        m_view->viewport()->installEventFilter(this);
        m_view->viewport()->setCursor(Qt::OpenHandCursor);
        // Loading a buffer may go from one status to the next at once: the changes reported are
        // those after creation, when the caller holds the pages.
        m_document->load(source);
        showWhenReady();
        connect(m_document, &QPdfDocument::statusChanged, this, [this] {
            showWhenReady();
            if (m_statusChanged)
                m_statusChanged();
        });
    }

    ~QtPdfPages() override {
        // The view lets go of the document before the document goes, and the document goes
        // without reporting its closing (the viewer holding the pages is being destroyed).
        m_view->setDocument(nullptr);
        disconnect(m_document, nullptr, this, nullptr);
    }

    QWidget* view() override { return m_view; }

    Status status() const override {
        switch (m_document->status()) {
        case QPdfDocument::Status::Ready:
            return Status::Ready;
        case QPdfDocument::Status::Error:
            return Status::Unreadable;
        default:
            return Status::Loading;
        }
    }

    int pageCount() const override { return m_document->pageCount(); }

    void zoomIn() override { zoomBy(zoomStep); }
    void zoomOut() override { zoomBy(1 / zoomStep); }
    void fitToWidth() override { m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth); }
    bool fitsToWidth() const override { return m_view->zoomMode() == QPdfView::ZoomMode::FitToWidth; }
    double zoomFactor() const override { return m_view->zoomFactor(); }

    void paintPages(QPagedPaintDevice& device) const override {
        QPainter painter(&device);
        const QSizeF area(device.width(), device.height());
        const double dotsPerPoint = std::min(device.logicalDpiX(), maxPrintDotsPerInch) / pointsPerInch;
        for (int page = 0; page < m_document->pageCount(); ++page) {
            if (page > 0)
                device.newPage();
            const QSizeF points = m_document->pagePointSize(page);
            const QSizeF fitted = points.scaled(area, Qt::KeepAspectRatio);
            const QImage image = m_document->render(page, (points * dotsPerPoint).toSize());
            painter.drawImage(QRectF(QPointF((area.width() - fitted.width()) / 2, 0), fitted), image);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_view->viewport())
            return false;
        switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (!(wheel->modifiers() & Qt::ControlModifier))
                return false;
            if (wheel->angleDelta().y() > 0)
                zoomIn();
            else if (wheel->angleDelta().y() < 0)
                zoomOut();
            return true;
        }
        case QEvent::MouseButtonPress:
            m_dragStart = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_view->viewport()->setCursor(Qt::ClosedHandCursor);
            return true;
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!(mouse->buttons() & Qt::LeftButton))
                return false;
            const QPoint now = mouse->position().toPoint();
            const QPoint moved = now - m_dragStart;
            m_dragStart = now;
            m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() - moved.x());
            m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() - moved.y());
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_view->viewport()->setCursor(Qt::OpenHandCursor);
            return true;
        default:
            return false;
        }
    }

private:
    void showWhenReady() {
        if (m_document->status() == QPdfDocument::Status::Ready)
            m_view->setDocument(m_document);
    }

    void zoomBy(double factor) {
        const double current = fitsToWidth() ? 1.0 : m_view->zoomFactor();
        m_view->setZoomMode(QPdfView::ZoomMode::Custom);
        m_view->setZoomFactor(std::clamp(current * factor, minZoom, maxZoom));
    }

    QPdfDocument* m_document;
    QPdfView* m_view;
    std::function<void()> m_statusChanged;
    QPoint m_dragStart;
};

} // namespace

extern "C" Q_DECL_EXPORT PdfPages* korvell_create_pdf_pages(QIODevice* source, QWidget* parent,
                                                            std::function<void()> statusChanged) {
    return new QtPdfPages(source, parent, std::move(statusChanged));
}
