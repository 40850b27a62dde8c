#include "components/dialogs/immediate_payment_dialog.h"

#include "components/inputs/immediate_payment_method.h"
#include "components/inputs/solde_checkbox.h"
#include "components/texts/payment_confirmation.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/payment_controller.h"
#include "controllers/payment_focus_controller.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "services/payment_service.h"
#include "gui/services/snackbar_service.h"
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

enum Page { LoadingPage, TypesPage, NothingPage };

} // namespace

ImmediatePaymentDialog::ImmediatePaymentDialog(ControllerRegistry& registry, DocumentToPay document, QWidget* parent)
    : QDialog(parent),
      m_registry(registry),
      m_app(registry.get<AppController>()),
      m_payments(registry.get<PaymentController>()),
      m_focus(registry.get<PaymentFocusController>()),
      m_document(std::move(document)),
      m_amountDue(new QLabel(_ttcAmountForCurrentInvoice(), this)),
      m_content(new QStackedWidget(this)),
      m_typesPage(new QWidget(m_content)),
      m_emptyListNotice(new QLabel(noPaymentTypeText, this)),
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
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    auto* loadingPage = new QWidget(m_content);
    (new QVBoxLayout(loadingPage))->addWidget(progress, 0, Qt::AlignCenter);
    auto* nothingPage = new QWidget(m_content);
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

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addWidget(m_content, 1);
    layout->addLayout(buttons);

    new SnackBar(this);
    connect(&m_payments, &Observable::changed, this, &ImmediatePaymentDialog::_redraw);
    _redraw();
    _loadPaymentTypes();
}

bool ImmediatePaymentDialog::isLoadingPaymentTypes() const { return m_content->currentIndex() == LoadingPage; }

void ImmediatePaymentDialog::_loadPaymentTypes() {
    m_content->setCurrentIndex(LoadingPage);
    PaymentService(m_registry).loadPaymentTypes(
        this,
        [this](const std::vector<PaymentTypePtr>& types) {
            if (types.empty()) {
                m_emptyListNotice->show();
                m_content->setCurrentIndex(NothingPage);
                return;
            }
            m_paymentMethods = new ImmediatePaymentMethod(types, m_payments, m_focus, m_typesPage);
            const std::optional<Client>& client = m_registry.get<ClientController>().client();
            const double balance = client ? NumberText::tryParseNumber(client->balance).value_or(0.0) : 0.0;
            // The amount due of the document being paid, as the title shows it.
            auto* solde = new SoldeCheckbox(m_payments, balance, NumberText::tryParseNumber(_ttcAmount()).value_or(0.0), m_typesPage);
            auto* page = new QVBoxLayout(m_typesPage);
            page->addWidget(m_paymentMethods);
            page->addSpacing(10);
            page->addWidget(solde);
            page->addWidget(new PaymentConfirmation(m_payments, m_typesPage));
            page->addStretch(1);
            m_content->setCurrentIndex(TypesPage);
            m_focus.paymentTypeFocus(types.front().get())->requestFocus();
        },
        [this](const AppError& error) {
            m_content->setCurrentIndex(NothingPage);
            // Shown once the dialog is on screen, over it.
            QTimer::singleShot(0, this, [this, error] { SnackBarService::showError(this, error); });
        });
}

void ImmediatePaymentDialog::_redraw() {
    const bool confirmed = m_payments.paymentConfirmation().has_value();
    m_maxAmountButton->setVisible(!confirmed);
    m_submitButton->setText(confirmed ? QStringLiteral("Fermer (F12)") : QStringLiteral("Valider Paiement (F12)"));
    m_submitButton->setEnabled(!m_payments.paymentInFlight());
}

void ImmediatePaymentDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key < Qt::Key_F1 || key > Qt::Key_F12) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (key == Qt::Key_F1)
        _quitDialog();
    else if (key == Qt::Key_F4)
        _toMaxAmount();
    else if (key == Qt::Key_F12)
        _submitPayment();
}

void ImmediatePaymentDialog::_submitPayment() {
    if (m_payments.paymentConfirmation()) {
        _quitDialog();
        return;
    }
    if (m_payments.paymentInFlight())
        return;
    m_app.setLoading(true);
    PaymentService(m_registry).submitImmediatePayment(
        this, m_document,
        [this](Payment payment) {
            m_app.setLoading(false);
            m_payments.setPaymentConfirmation(std::move(payment));
        },
        [this](const AppError& error) {
            m_app.setLoading(false);
            SnackBarService::showError(this, error);
        });
}

void ImmediatePaymentDialog::_quitDialog() {
    // A payment on its way is not left behind: its confirmation is what the cashier waits for.
    if (m_payments.paymentInFlight())
        return;
    m_app.resetInvoice();
    QDialog::reject();
}

void ImmediatePaymentDialog::_toMaxAmount() {
    const PaymentTypePtr focused = m_focus.getFocusedPType();
    if (!focused)
        return;
    if (TextBuffer* amount = m_payments.amountBuffer(focused.get()))
        amount->setText(_ttcAmount());
    m_payments.addPaymentTypeToUsed(_ttcAmount(), focused);
}

void ImmediatePaymentDialog::reject() {
    // Escape closes without starting a new invoice, but never under a payment on its way.
    if (!m_payments.paymentInFlight())
        QDialog::reject();
}
