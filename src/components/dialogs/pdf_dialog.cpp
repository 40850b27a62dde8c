#include "components/dialogs/pdf_dialog.h"

#include "components/buttons/invoice_icons.h"
#include "core/document_folder.h"
#include "gui/screen_services/document_output.h"
#include "gui/screen_services/snack_bar_service.h"
#include "models/invoice.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The viewer's two actions, one colour: white on it reads at a contrast of 5.7 to 1.
const QColor actionColour(0x15, 0x65, 0xC0);

// The pages from the PDF library, loaded beside the program's libraries folder the first time
// (lib/korvell/ next to the folder of the executable, as in an installed program and in the build
// tree) and kept for the life of the process. Null, with why on the error output, when the
// library cannot be loaded.
std::unique_ptr<PdfPages> loadPdfPages(QIODevice* source, QWidget* parent, std::function<void()> statusChanged) {
    static const CreatePdfPages create = [] {
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/korvell/korvell_pdf_pages"));
        const auto found = reinterpret_cast<CreatePdfPages>(library.resolve(createPdfPagesName));
        if (!found)
            QTextStream(stderr) << "Visionneuse PDF non chargée : " << library.errorString() << Qt::endl;
        return found;
    }();
    return std::unique_ptr<PdfPages>(create ? create(source, parent, std::move(statusChanged)) : nullptr);
}

} // namespace

QString PdfDialog::unreadableText(qint64 invoiceId) {
    return QStringLiteral("Impossible de charger ce pdf, veuillez contacter le support en donnant le numéro de la "
                          "facture : ") +
           QString::number(invoiceId);
}

PdfDialog::PdfDialog(QByteArray bytes, const Invoice& invoice, const DocumentFolder& documents, QWidget* screen)
    : QDialog(screen), m_invoiceId(invoice.id), m_documentName(QStringLiteral("Facture ") + invoice.number),
      m_pdfPath(documents.pdfPath(QStringLiteral("facture-") + invoice.number)),
      // Printed pages are images of the invoice: printing to a file must not replace the
      // server's own PDF that "Enregistrer en PDF" keeps.
      m_printedPdfPath(documents.pdfPath(QStringLiteral("facture-") + invoice.number + QStringLiteral("-imprimee"))),
      m_bytes(std::move(bytes)),
      m_buffer(new QBuffer(&m_bytes, this)) {
    setObjectName(QStringLiteral("pdfDialog"));
    setWindowTitle(QStringLiteral("Facture"));
    new SnackBar(this);

    m_back = new QPushButton(InvoiceIcons::back(Theme::onPrimary(), 24), QString(), this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setToolTip(QStringLiteral("Retour"));
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, &QDialog::accept);

    m_print = Theme::coloredButton(QStringLiteral("Imprimer (F5)"), actionColour, this);
    m_print->setObjectName(QStringLiteral("printButton"));
    connect(m_print, &QPushButton::clicked, this, &PdfDialog::_print);
    m_savePdf = Theme::coloredButton(QStringLiteral("Enregistrer en PDF (F9)"), actionColour, this);
    m_savePdf->setObjectName(QStringLiteral("pdfButton"));
    connect(m_savePdf, &QPushButton::clicked, this, [this] { DocumentOutput::saveAsPdf(this, m_bytes, m_pdfPath); });
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_back);
    actions->addStretch();
    for (QPushButton* button : {m_print, m_savePdf}) {
        // Enter in the viewer presses only the button that has the focus.
        button->setAutoDefault(false);
        actions->addWidget(button);
    }

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("documentArea"));
    Theme::setBackground(*area, QColor(0x9E, 0x9E, 0x9E));
    area->setFixedHeight(ModalDialog::shareOfWindow(screen, 1, 0.75).height());
    m_area = new QStackedLayout(area);

    m_progress = new QProgressBar(area);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(240);
    auto* waiting = new QWidget(area);
    auto* waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->addWidget(m_progress, 0, Qt::AlignCenter);

    m_error = new QLabel(unreadableText(m_invoiceId), area);
    m_error->setObjectName(QStringLiteral("unreadableText"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    Theme::setBackground(*m_error, Theme::error());
    Theme::setTextColor(*m_error, Theme::onPrimary());
    m_error->setMargin(16);
    auto* errorPlace = new QWidget(area);
    auto* errorLayout = new QVBoxLayout(errorPlace);
    errorLayout->addWidget(m_error, 0, Qt::AlignCenter);

    m_buffer->open(QIODevice::ReadOnly);
    m_pages = loadPdfPages(m_buffer, area, [this] { _followStatus(); });
    m_area->addWidget(waiting);
    m_area->addWidget(m_pages ? m_pages->view() : new QWidget(area));
    m_area->addWidget(errorPlace);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(actions);
    layout->addWidget(area, 1);
    resize(ModalDialog::shareOfWindow(screen, 0.8, 0.8));
    _followStatus();
}

// The pages go first, while the bytes they read are still there.
PdfDialog::~PdfDialog() { m_pages.reset(); }

void PdfDialog::_followStatus() {
    const PdfPages::Status status = m_pages ? m_pages->status() : PdfPages::Status::Unreadable;
    // What cannot be shown is neither printed nor kept as a PDF: an error page is no invoice.
    m_print->setEnabled(status == PdfPages::Status::Ready);
    m_savePdf->setEnabled(status == PdfPages::Status::Ready);
    switch (status) {
    case PdfPages::Status::Ready:
        m_area->setCurrentIndex(1);
        break;
    case PdfPages::Status::Unreadable:
        _showUnreadable();
        break;
    case PdfPages::Status::Loading:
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

void PdfDialog::_print() {
    if (QDialog* dialog = DocumentOutput::print(this, m_documentName, m_printedPdfPath,
                                                [this](QPagedPaintDevice& device) { m_pages->paintPages(device); }))
        Q_EMIT printDialogOpened(dialog);
}

void PdfDialog::keyPressEvent(QKeyEvent* event) {
    if (m_pages && (event->modifiers() & Qt::ControlModifier)) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            m_pages->zoomIn();
            return;
        case Qt::Key_Minus:
            m_pages->zoomOut();
            return;
        case Qt::Key_0:
            m_pages->fitToWidth();
            return;
        default:
            break;
        }
    }
    // The main window's commands must not run under the viewer: only its own keys act.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        if (event->key() == Qt::Key_F5)
            m_print->click();
        else if (event->key() == Qt::Key_F9)
            m_savePdf->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
