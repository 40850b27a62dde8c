/*
 * Builds one dialog that serves nine end-of-day documents, the enum value deciding what it holds.
 * _content() creates either an entry form, a read-only view or a plain notice, and stores in
 * m_html a function that renders the document; the constructor then adds the buttons that fit.
 * When the register's figures change, _showFiguresState() updates the error label and the view.
 * Printing and PDF export render again through documentHtml(), and closing without saving passes
 * through reject(), which protects unsaved typing.
 */
#include "components/dialogs/end_of_day_dialog.h"

#include "components/end_of_day/cash_deposit_form.h"
#include "components/end_of_day/cheque_list_form.h"
#include "components/end_of_day/drawer_count_form.h"
#include "controllers/app_controller.h"
#include "controllers/end_of_day_sheet_controller.h"
#include "controllers/register_day_figures.h"
#include "controllers/vat_controller.h"
#include "core/controller_registry.h"
#include "core/document_folder.h"
#include "gui/screen_services/document_output.h"
#include "gui/screen_services/snack_bar_service.h"
#include "services/document_pdf.h"
#include "services/end_of_day_documents.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double contentShare = 0.7;

QPushButton* textButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    Theme::setLook(*button, Theme::Look::TextButton);
    // Enter in a dialog must not press a button the cashier did not choose.
    button->setAutoDefault(false);
    return button;
}

// These two documents need no figures: for them the constructor creates no error label and starts
// no reading, so m_figuresError stays null.
bool isCreditStatement(EndOfDayDocument document) {
    return document == EndOfDayDocument::DailyCredit || document == EndOfDayDocument::Credit;
}

} // namespace

const std::array<EndOfDayDocumentInfo, 9>& endOfDayDocuments() {
    using enum EndOfDayDocument;
    // Built at the first call and kept until the program ends, so the references given out stay
    // valid; the dialog holds one in m_info. An empty third field means that the document gets no
    // print or PDF button.
    static const std::array<EndOfDayDocumentInfo, 9> documents{{
        {SalesJournal, QStringLiteral("Journal des ventes"), QStringLiteral("journal-des-ventes")},
        {PaymentJournal, QStringLiteral("Journal des règlements"), QStringLiteral("journal-des-reglements")},
        {DailyCredit, QStringLiteral("Etat des credits du jour"), QString()},
        {BankPaymentDeposit, QStringLiteral("Remise en banque des règlements"), QString()},
        {BankPaymentTickets, QStringLiteral("Bordereau de remise en banque"),
         QStringLiteral("bordereau-remise-en-banque")},
        {EditCashRegisterSheet, QStringLiteral("Saisie de la feuille de caisse"), QStringLiteral("feuille-de-caisse")},
        {CashDeposit, QStringLiteral("Remise des espèces"), QString()},
        {CashDepositTicket, QStringLiteral("Bordereau de remise des espèces"),
         QStringLiteral("bordereau-remise-des-especes")},
        {Credit, QStringLiteral("Etat des credits"), QString()},
    }};
    return documents;
}

// The search result is dereferenced without a test, which holds because each value of the enum has
// its row in the table. A value added to the enum needs a row too, and the array's size has to
// follow.
const EndOfDayDocumentInfo& endOfDayDocumentInfo(EndOfDayDocument document) {
    const auto& documents = endOfDayDocuments();
    return *std::find_if(documents.begin(), documents.end(),
                         [document](const EndOfDayDocumentInfo& info) { return info.document == document; });
}

// The figures and the sheet are created before the body runs because _content() hands them to the
// forms. Without a register number the sheet uses AppController::openedCashRegisterNumber. The
// current date is read once, when the dialog is created.
EndOfDayDialog::EndOfDayDialog(EndOfDayDocument document, ControllerRegistry& registry, QWidget* screen)
    : QDialog(screen), m_registry(registry), m_info(endOfDayDocumentInfo(document)),
      m_figures(new RegisterDayFigures(registry, this)),
      m_sheet(new EndOfDaySheetController(
          EndOfDayStore(),
          registry.get<AppController>().cashRegisterNumber().value_or(AppController::openedCashRegisterNumber),
          QDate::currentDate(), this)) {
    setObjectName(QStringLiteral("endOfDayDialog"));
    QLabel* title = ModalDialog::title(*this, m_info.title);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("endOfDayContent"));
    content->setFixedSize(ModalDialog::shareOfWindow(screen, contentShare, contentShare));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    if (!isCreditStatement(document)) {
        m_figuresError = new QLabel(content);
        m_figuresError->setObjectName(QStringLiteral("figuresError"));
        m_figuresError->setWordWrap(true);
        m_figuresError->hide();
        Theme::markAsError(*m_figuresError);
        contentLayout->addWidget(m_figuresError);
    }
    // This call has to come before the buttons are made: it sets m_form, which decides further
    // down whether there is an "Enregistrer" button.
    contentLayout->addWidget(_content(document), 1);

    m_cancelButton = textButton(QStringLiteral("Annuler"), this);
    // reject() is virtual, so this connection reaches the override in this class, with its
    // question about unsaved typing.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    if (!m_info.pdfName.isEmpty()) {
        m_printButton = textButton(QStringLiteral("Imprimer"), this);
        m_pdfButton = textButton(QStringLiteral("Enregistrer en PDF"), this);
        connect(m_printButton, &QPushButton::clicked, this, &EndOfDayDialog::_print);
        connect(m_pdfButton, &QPushButton::clicked, this, &EndOfDayDialog::_saveAsPdf);
        buttons->addWidget(m_printButton);
        buttons->addWidget(m_pdfButton);
    }
    if (m_form) {
        m_saveButton = textButton(QStringLiteral("Enregistrer"), this);
        connect(m_saveButton, &QPushButton::clicked, this, &EndOfDayDialog::_save);
        // Once the form reports that its entry is done, the focus moves to the save button; saving
        // still takes a press of it.
        connect(m_form, &EndOfDayForm::entryDone, m_saveButton, [this] { m_saveButton->setFocus(Qt::OtherFocusReason); });
        buttons->addWidget(m_saveButton);
    }

    auto* column = new QVBoxLayout(this);
    column->addWidget(title);
    column->addWidget(content);
    column->addLayout(buttons);
    new SnackBar(this);

    if (m_sheet->readError())
        SnackBarService::showError(this, *m_sheet->readError());
    if (!isCreditStatement(document)) {
        // Connected before load(), so that a change signalled during the call itself is not
        // missed.
        connect(m_figures, &RegisterDayFigures::changed, this, &EndOfDayDialog::_showFiguresState);
        m_figures->load();
    }
    if (m_form)
        m_form->focusFirstEntry();
    else if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

QWidget* EndOfDayDialog::_content(EndOfDayDocument document) {
    using enum EndOfDayDocument;
    namespace Documents = EndOfDayDocuments;
    // The notice returns early, leaving m_form, m_view and m_html unset; documentHtml() is then
    // empty.
    if (isCreditStatement(document)) {
        auto* statement = new QLabel(noCreditText, this);
        statement->setObjectName(QStringLiteral("creditStatement"));
        statement->setWordWrap(true);
        statement->setAlignment(Qt::AlignCenter);
        Theme::setText(*statement, Theme::titlePixelSize);
        return statement;
    }
    // A function and not a value, so that each rendering uses the register as known at that
    // moment: the one read by m_figures if there is one, otherwise the one held by AppController.
    // With neither, the employee's name is left empty.
    const auto header = [this] {
        const auto& record = m_figures->cashRegister() ? m_figures->cashRegister()
                                                       : m_registry.get<AppController>().cashRegister();
        return Documents::Header{m_info.title, m_sheet->cashRegisterNumber(), record ? record->employeeName : QString(),
                                 m_sheet->day()};
    };
    // The form cases return their form directly, while the cases that break go on to the shared
    // text view below. Each m_html is called anew for each rendering, so it follows the sheet and
    // the figures as they change.
    switch (document) {
    case EditCashRegisterSheet:
        m_form = new DrawerCountForm(*m_sheet, *m_figures, this);
        // The cash sheet is the one form that also has a document, so it can be printed or
        // exported while it is being filled, with the drawer count as it stands in the sheet.
        m_html = [this, header] { return Documents::cashSheet(header(), m_sheet->sheet().drawer, m_figures->expectedCash()); };
        return m_form;
    case CashDeposit:
        m_form = new CashDepositForm(*m_sheet, this);
        return m_form;
    case BankPaymentDeposit:
        m_form = new ChequeListForm(*m_sheet, *m_figures, this);
        return m_form;
    case SalesJournal:
        // An empty string stands for "not ready": the view then shows a waiting text, and printing
        // and export refuse to start.
        m_html = [this, header] {
            return m_figures->cashRegister()
                       ? Documents::salesJournal(header(), *m_figures->cashRegister(), m_registry.get<VatController>().vats())
                       : QString();
        };
        break;
    case PaymentJournal:
        m_html = [this, header] {
            return m_figures->cashRegister() ? Documents::paymentJournal(header(), *m_figures->cashRegister()) : QString();
        };
        break;
    case BankPaymentTickets:
        // Unlike the journals, the two slips do not wait for the register: they are rendered from
        // the sheet even before it has been read.
        m_html = [this, header] {
            return Documents::bankDepositSlip(header(), m_sheet->sheet().cheques, m_figures->chequeTakings());
        };
        break;
    case CashDepositTicket:
        m_html = [this, header] { return Documents::cashDepositSlip(header(), m_sheet->sheet()); };
        break;
    // Only the credit statements are left here, and they have already returned above.
    default:
        break;
    }
    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("documentView"));
    m_view->setAccessibleName(m_info.title);
    // m_view has to be set first, since _showDocument() does nothing without it.
    _showDocument();
    return m_view;
}

QString EndOfDayDialog::documentHtml() const { return m_html ? m_html() : QString(); }

// For the sales journal on register 2, the name is "journal-des-ventes-caisse-2-" followed by the
// sheet's day as yyyy-MM-dd. The same document, register and day give the same name again.
QString EndOfDayDialog::pdfPath() const {
    return m_registry.get<DocumentFolder>().pdfPath(m_info.pdfName + QStringLiteral("-caisse-") +
                                                    QString::number(m_sheet->cashRegisterNumber()) + u'-' +
                                                    m_sheet->day().toString(Qt::ISODate));
}

void EndOfDayDialog::_showDocument() {
    // The forms have no view, which lets _showFiguresState() call this for them as well.
    if (!m_view)
        return;
    const QString html = documentHtml();
    m_view->setHtml(html.isEmpty() ? QStringLiteral("<p>Lecture de la caisse…</p>") : html);
}

// Connected only where m_figuresError exists, so the label is used without a null test. A change
// without an error hides it again.
void EndOfDayDialog::_showFiguresState() {
    const auto& error = m_figures->error();
    m_figuresError->setVisible(error.has_value());
    if (error) {
        m_figuresError->setText(QStringLiteral("Caisse non lue : ") + error->toString() +
                                QStringLiteral(" (F5 pour réessayer)"));
        // During a new reading the previous error may still be present: the label keeps showing
        // it, but the snack bar does not repeat it until the reading has ended.
        if (!m_figures->loading())
            SnackBarService::showError(this, *error);
    }
    _showDocument();
}

void EndOfDayDialog::_save() {
    // The form's own refusal is checked first, so nothing is written for an entry it does not
    // accept. Either failure leaves the dialog open with the typing intact.
    if (const QString refusal = m_form->refusal(); !refusal.isEmpty()) {
        SnackBarService::showError(this, refusal);
        return;
    }
    if (const auto error = m_sheet->save()) {
        SnackBarService::showError(this, *error);
        return;
    }
    // Shown on the parent, because this dialog closes on the next line and would take the message
    // with it. accept() does not pass through reject(), so no question is asked.
    SnackBarService::showSuccess(parentWidget(), m_info.title + QStringLiteral(" enregistrée"));
    accept();
}

void EndOfDayDialog::_print() {
    const QString html = documentHtml();
    if (html.isEmpty())
        return SnackBarService::showError(this, QStringLiteral("Le document n'est pas prêt : la caisse n'a pas été lue"));
    // The painting function holds its own copy of the text, so what is printed is the document as
    // it was when "Imprimer" was pressed, even if the figures change meanwhile. The signal is
    // emitted only when a dialog was returned.
    if (QDialog* dialog = DocumentOutput::print(this, m_info.title, pdfPath(),
                                                [html](QPagedPaintDevice& device) { DocumentPdf::paint(html, device); }))
        Q_EMIT printDialogOpened(dialog);
}

void EndOfDayDialog::_saveAsPdf() {
    const QString html = documentHtml();
    if (html.isEmpty())
        return SnackBarService::showError(this, QStringLiteral("Le document n'est pas prêt : la caisse n'a pas été lue"));
    // The text checked above is also the one exported, so the file cannot differ from what passed
    // the check.
    DocumentOutput::saveAsPdf(this, DocumentPdf::bytes(html, m_info.title), pdfPath());
}

void EndOfDayDialog::reject() {
    // Two kinds of typing count: changes already in the sheet but not saved, and an entry the form
    // still holds as pending. The documents without a form close at once.
    const bool typingWouldBeLost = m_form && (m_sheet->hasUnsavedChanges() || m_form->hasPendingEntry());
    if (!typingWouldBeLost || m_dropConfirmed)
        return QDialog::reject();
    auto* ask = new QMessageBox(QMessageBox::Question, m_info.title,
                                QStringLiteral("La saisie n'est pas enregistrée. Fermer sans l'enregistrer ?"),
                                QMessageBox::NoButton, this);
    ask->setObjectName(QStringLiteral("dropTypingQuestion"));
    QPushButton* drop = ask->addButton(QStringLiteral("Fermer sans enregistrer"), QMessageBox::DestructiveRole);
    QPushButton* keep = ask->addButton(QStringLiteral("Continuer la saisie"), QMessageBox::RejectRole);
    ask->setDefaultButton(keep);
    ask->setEscapeButton(keep);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns immediately, so this call of reject() ends with the dialog still on screen.
    // Choosing to drop the typing sets m_dropConfirmed and calls reject() again, which then closes
    // without asking twice; any other answer changes nothing.
    connect(ask, &QMessageBox::buttonClicked, this, [this, drop](QAbstractButton* clicked) {
        if (clicked != drop)
            return;
        m_dropConfirmed = true;
        reject();
    });
    ask->open();
}

void EndOfDayDialog::keyPressEvent(QKeyEvent* event) {
    // The main window's commands must not run under the dialog; F5 reads the register again.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        // Without an error label there are no figures to read, so on the credit statements F5 is
        // swallowed like the other function keys.
        if (event->key() == Qt::Key_F5 && m_figuresError)
            m_figures->load();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
