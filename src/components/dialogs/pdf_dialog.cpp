#include "components/dialogs/pdf_dialog.h"

#include "components/buttons/invoice_icons.h"
#include "gui/services/snackbar_service.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr double zoomStep = 1.25;
constexpr double minZoom = 0.25;
constexpr double maxZoom = 8.0;

} // namespace

QString PdfDialog::unreadableText(qint64 invoiceId) {
    return QStringLiteral("Impossible de charger ce pdf, veuillez contacter le support en donnant le numéro de la "
                          "facture : ") +
           QString::number(invoiceId);
}

PdfDialog::PdfDialog(QByteArray bytes, qint64 invoiceId, QWidget* screen)
    : QDialog(screen), m_invoiceId(invoiceId), m_bytes(std::move(bytes)), m_buffer(new QBuffer(&m_bytes, this)),
      m_document(new QPdfDocument(this)) {
    setObjectName(QStringLiteral("pdfDialog"));
    setWindowTitle(QStringLiteral("Facture"));
    new SnackBar(this);

    m_back = new QPushButton(InvoiceIcons::back(Theme::onPrimary(), 24), QString(), this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setToolTip(QStringLiteral("Retour"));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, &QDialog::accept);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("documentArea"));
    area->setStyleSheet(QStringLiteral("#documentArea { background: #9E9E9E; }"));
    area->setFixedHeight(ModalDialog::shareOfWindow(screen, 1, 0.75).height());
    m_area = new QStackedLayout(area);

    m_progress = new QProgressBar(area);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(240);
    auto* waiting = new QWidget(area);
    auto* waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->addWidget(m_progress, 0, Qt::AlignCenter);

    m_view = new QPdfView(area);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setPageSpacing(12);
    // Pages are rendered on the user-interface thread: Qt 6.4's rendering thread can still be
    // reading the document while the viewer closes, and crashes. An invoice has a page or two.
    if (auto* renderer = m_view->findChild<QPdfPageRenderer*>())
        renderer->setRenderMode(QPdfPageRenderer::RenderMode::SingleThreaded);
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setCursor(Qt::OpenHandCursor);

    m_error = new QLabel(unreadableText(invoiceId), area);
    m_error->setObjectName(QStringLiteral("unreadableText"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setStyleSheet(QStringLiteral("background: %1; color: white; padding: 16px;").arg(Theme::error().name()));
    auto* errorPlace = new QWidget(area);
    auto* errorLayout = new QVBoxLayout(errorPlace);
    errorLayout->addWidget(m_error, 0, Qt::AlignCenter);

    m_area->addWidget(waiting);
    m_area->addWidget(m_view);
    m_area->addWidget(errorPlace);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_back, 0, Qt::AlignLeft);
    layout->addWidget(area, 1);
    resize(ModalDialog::shareOfWindow(screen, 0.8, 0.8));

    connect(m_document, &QPdfDocument::statusChanged, this, &PdfDialog::_followStatus);
    m_buffer->open(QIODevice::ReadOnly);
    m_document->load(m_buffer);
    _followStatus();
}

PdfDialog::~PdfDialog() {
    // The view lets go of the document before the document goes. The document goes now, while
    // the bytes it reads are still there, and without telling this dialog: closing it reports
    // a change of status, which would otherwise reach a dialog already half destroyed.
    m_view->setDocument(nullptr);
    disconnect(m_document, nullptr, this, nullptr);
    delete m_document;
    delete m_buffer;
}

void PdfDialog::_followStatus() {
    switch (m_document->status()) {
    case QPdfDocument::Status::Ready:
        m_view->setDocument(m_document);
        m_area->setCurrentIndex(1);
        break;
    case QPdfDocument::Status::Error:
        _showUnreadable();
        break;
    default:
        m_area->setCurrentIndex(0);
        break;
    }
}

void PdfDialog::_showUnreadable() {
    m_area->setCurrentIndex(2);
    if (m_unreadableShown)
        return;
    m_unreadableShown = true;
    // Once the viewer has been drawn with the text.
    QTimer::singleShot(0, this, [this] { SnackBarService::showError(this, unreadableText(m_invoiceId)); });
}

void PdfDialog::zoomIn() { _zoomBy(zoomStep); }
void PdfDialog::zoomOut() { _zoomBy(1 / zoomStep); }

void PdfDialog::resetZoom() {
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

void PdfDialog::_zoomBy(double factor) {
    const double current = m_view->zoomMode() == QPdfView::ZoomMode::Custom ? m_view->zoomFactor() : 1.0;
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(std::clamp(current * factor, minZoom, maxZoom));
}

void PdfDialog::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoomIn();
            return;
        case Qt::Key_Minus:
            zoomOut();
            return;
        case Qt::Key_0:
            resetZoom();
            return;
        default:
            break;
        }
    }
    // The main window's commands must not run under the viewer.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PdfDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            break;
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
            break;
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
        break;
    }
    return QDialog::eventFilter(watched, event);
}
