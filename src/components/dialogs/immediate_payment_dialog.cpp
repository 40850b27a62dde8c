/*
 * Puts an ImmediatePaymentFlow on screen and turns buttons and function keys into calls on it. The
 * flow holds the stage of the payment; the dialog keeps no copy and lets _redraw() derive the
 * page, the button texts and what can be edited from it at each change. The inputs are built only
 * when the payment types arrive. The buttons and F1, F4 and F12 share the same methods, and
 * however the dialog finishes, the flow is told to leave.
 */
#include "components/dialogs/immediate_payment_dialog.h"

#include "components/dialogs/override_dialog.h"
#include "components/inputs/immediate_payment_method.h"
#include "components/inputs/solde_checkbox.h"
#include "components/texts/payment_confirmation.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/immediate_payment_flow.h"
#include "controllers/payment_controller.h"
#include "controllers/payment_focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/money.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These values are the pages' indexes in m_content: the constructor inserts the pages in this
// order and _redraw() selects them by it.
enum Page { LoadingPage, TypesPage, NothingPage };

} // namespace

// The submit button starts without a text, as its wording depends on the stage; the _redraw() that
// ends the constructor sets it.
ImmediatePaymentDialog::ImmediatePaymentDialog(ControllerRegistry& registry, DocumentToPay document, QWidget* parent)
    : QDialog(parent),
      m_registry(registry),
      m_flow(registry.get<ImmediatePaymentFlow>()),
      m_payments(registry.get<PaymentController>()),
      m_focus(registry.get<PaymentFocusController>()),
      m_document(std::move(document)),
      m_amountDue(new QLabel(ttcAmountForCurrentInvoice(), this)),
      m_content(new QStackedWidget(this)),
      m_typesPage(new QWidget(m_content)),
      m_emptyListNotice(new QLabel(noPaymentTypeText, this)),
      m_inDoubtNotice(new QLabel(ImmediatePaymentFlow::inDoubtText, this)),
      m_cancelButton(Theme::coloredButton(QStringLiteral("Annuler (F1)"), Theme::error(), this)),
      m_maxAmountButton(Theme::coloredButton(QStringLiteral("Attribuer Montant Max (F4)"), Theme::error(), this)),
      m_submitButton(Theme::coloredButton(QString(), Theme::success(), this)) {
    setWindowTitle(QStringLiteral("Règlement immédiat"));
    resize(ModalDialog::shareOfWindow(parent, 0.5, 0.6));

    auto* title = new QLabel(windowTitle(), this);
    Theme::setText(*title, Theme::titlePixelSize);
    m_amountDue->setObjectName(QStringLiteral("amountDue"));
    m_amountDue->setTextFormat(Qt::PlainText);
    Theme::setText(*m_amountDue, Theme::titlePixelSize, true);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    titleRow->addWidget(m_amountDue);

    auto* progress = new QProgressBar(m_content);
    // An empty range shows a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    auto* loadingPage = new QWidget(m_content);
    (new QVBoxLayout(loadingPage))->addWidget(progress, 0, Qt::AlignCenter);
    auto* nothingPage = new QWidget(m_content);
    // The notice was created as a child of the dialog and moves to its page here. It stays hidden
    // until an empty list of types has really arrived, so a failed loading does not claim that
    // there are none.
    m_emptyListNotice->setParent(nothingPage);
    m_emptyListNotice->setAlignment(Qt::AlignCenter);
    m_emptyListNotice->hide();
    (new QVBoxLayout(nothingPage))->addWidget(m_emptyListNotice);
    m_content->insertWidget(LoadingPage, loadingPage);
    m_content->insertWidget(TypesPage, m_typesPage);
    m_content->insertWidget(NothingPage, nothingPage);

    // Enter belongs to the amount inputs; the buttons are pressed with the mouse or their keys.
    for (QPushButton* button : {m_cancelButton, m_maxAmountButton, m_submitButton}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::ClickFocus);
    }
    connect(m_cancelButton, &QPushButton::clicked, this, &ImmediatePaymentDialog::_quitDialog);
    connect(m_maxAmountButton, &QPushButton::clicked, this, &ImmediatePaymentDialog::_toMaxAmount);
    connect(m_submitButton, &QPushButton::clicked, this, &ImmediatePaymentDialog::_submitPayment);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_maxAmountButton);
    buttons->addWidget(m_submitButton);

    m_inDoubtNotice->setWordWrap(true);
    m_inDoubtNotice->setTextFormat(Qt::PlainText);
    Theme::markAsError(*m_inDoubtNotice);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addWidget(m_content, 1);
    layout->addWidget(m_inDoubtNotice);
    layout->addLayout(buttons);

    new SnackBar(this);
    // The connections are made before open(), so that whatever the flow signals during that call
    // is already handled.
    connect(&m_flow, &Observable::changed, this, &ImmediatePaymentDialog::_redraw);
    connect(&m_flow, &ImmediatePaymentFlow::paymentTypesShown, this, &ImmediatePaymentDialog::_showPaymentTypes);
    connect(&m_flow, &ImmediatePaymentFlow::paymentTypesFailed, this, [this](const AppError& error) {
        // Shown once the dialog is on screen, over it.
        QTimer::singleShot(0, this, [this, error] { SnackBarService::showError(this, error); });
    });
    connect(&m_flow, &ImmediatePaymentFlow::paymentRefused, this,
            [this](const AppError& error) { SnackBarService::showError(this, error); });
    // finished comes after accepting and rejecting alike, so one connection covers the ways of
    // closing.
    connect(this, &QDialog::finished, &m_flow, &ImmediatePaymentFlow::leave);
    m_flow.open(m_document);
    // Sets the first state even if open() signalled no change.
    _redraw();
}

bool ImmediatePaymentDialog::isLoadingPaymentTypes() const {
    return m_flow.stage() == ImmediatePaymentFlow::Stage::LoadingTypes;
}

// Builds the inputs once the types are known. With an empty list m_paymentMethods stays null, and
// this is what makes _redraw() choose the page with the notice.
void ImmediatePaymentDialog::_showPaymentTypes() {
    const std::vector<PaymentTypePtr>& types = m_flow.paymentTypes();
    if (types.empty()) {
        m_emptyListNotice->show();
        return;
    }
    m_paymentMethods = new ImmediatePaymentMethod(types, m_payments, m_focus, m_typesPage);
    // Without a client, or with a balance that cannot be parsed, the balance counts as zero.
    const std::optional<Client>& client = m_registry.get<ClientController>().client();
    const Money balance = client ? Money::parse(client->balance).value_or(Money()) : Money();
    // The amount due of the document being paid, as the title shows it.
    auto* solde = new SoldeCheckbox(m_payments, balance, Money::parse(ttcAmount()).value_or(Money()), m_typesPage);
    auto* page = new QVBoxLayout(m_typesPage);
    page->addWidget(m_paymentMethods);
    page->addSpacing(10);
    page->addWidget(solde);
    page->addWidget(new PaymentConfirmation(m_flow, m_typesPage));
    page->addStretch(1);
    // With m_paymentMethods now set, this brings the types page to the front before its first
    // input asks for the focus. The list is not empty at this point, so front() is valid.
    _redraw();
    m_focus.paymentTypeFocus(types.front().get())->requestFocus();
}

void ImmediatePaymentDialog::_redraw() {
    using Stage = ImmediatePaymentFlow::Stage;
    // Loading comes first, then the inputs if they exist, so these stay in view while the payment
    // is submitted and after it is confirmed. Without inputs, a closed flow leaves the current
    // page as it is, which avoids a flash of the empty page.
    const Stage stage = m_flow.stage();
    if (stage == Stage::LoadingTypes)
        m_content->setCurrentIndex(LoadingPage);
    else if (m_paymentMethods)
        m_content->setCurrentIndex(TypesPage);
    else if (stage != Stage::Closed)
        m_content->setCurrentIndex(NothingPage);
    const bool confirmed = stage == Stage::Confirmed;
    m_maxAmountButton->setVisible(!confirmed);
    m_submitButton->setText(confirmed ? QStringLiteral("Fermer (F12)") : QStringLiteral("Valider Paiement (F12)"));
    m_submitButton->setEnabled(stage != Stage::Submitting);
    // The warning shows while the outcome of a payment is in doubt, and a confirmation removes it
    // even if the flow still reports the doubt.
    m_inDoubtNotice->setVisible(m_flow.inDoubt() && stage != Stage::Confirmed);
    if (m_paymentMethods)
        m_paymentMethods->setEditable(m_flow.amountsEditable());
}

void ImmediatePaymentDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key < Qt::Key_F1 || key > Qt::Key_F12) {
        QDialog::keyPressEvent(event);
        return;
    }
    // All of F1 to F12 are taken here, including those without an action in this dialog.
    event->accept();
    // A key held down counts once. Otherwise a long press on F12 could submit the payment and
    // then, once it is confirmed, run the same key's second meaning and start a new invoice.
    if (event->isAutoRepeat())
        return;
    if (key == Qt::Key_F1)
        _quitDialog();
    else if (key == Qt::Key_F4)
        _toMaxAmount();
    else if (key == Qt::Key_F12)
        _submitPayment();
}

// The button and F12 have two meanings: before confirmation they submit, afterwards they close by
// way of _quitDialog(), as the button's text says.
void ImmediatePaymentDialog::_submitPayment() {
    if (m_flow.stage() == ImmediatePaymentFlow::Stage::Confirmed)
        _quitDialog();
    else
        m_flow.submit();
}

void ImmediatePaymentDialog::_quitDialog() {
    using Stage = ImmediatePaymentFlow::Stage;
    // A payment on its way is not left behind: its confirmation is what the cashier waits for.
    if (m_flow.stage() == Stage::Submitting)
        return;
    // Once paid, the invoice entered has nothing left to lose.
    if (m_flow.stage() == Stage::Confirmed) {
        _startNewInvoice();
        return;
    }
    // Leaving before payment gives up the invoice, so the answer decides: with false nothing is
    // reset and the dialog stays open.
    OverrideDialog::checkOverride(this, m_registry.get<TableController>(), OverrideDialog::resetQuestion,
                                  [this](bool reset) {
                                      // The question is modal: no payment could leave while it was asked.
                                      if (reset)
                                          _startNewInvoice();
                                  });
}

// Resets the invoice, then closes. The qualified call goes straight to the base class, past the
// stage check of this class's reject(); the callers have already dealt with a payment being
// submitted.
void ImmediatePaymentDialog::_startNewInvoice() {
    m_registry.get<AppController>().resetInvoice();
    QDialog::reject();
}

// The amount goes to the payment type whose input has the focus, which is why the buttons take the
// focus only by a click and not by Tab.
void ImmediatePaymentDialog::_toMaxAmount() {
    m_flow.giveWhatIsLeft(m_focus.getFocusedPType());
}

// The window's close button ends here too, through QDialog's close event; while a payment is being
// submitted the call does nothing and the dialog stays.
void ImmediatePaymentDialog::reject() {
    // Escape closes without starting a new invoice, but never under a payment on its way.
    if (m_flow.stage() != ImmediatePaymentFlow::Stage::Submitting)
        QDialog::reject();
}
