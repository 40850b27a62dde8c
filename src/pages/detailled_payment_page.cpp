#include "pages/detailled_payment_page.h"

#include "api/api_service.h"
#include "components/inputs/paid_amound_input.h"
#include "components/tables/detailled_payment_types_list.h"
#include "components/tables/invoices_to_impact_list.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/detailled_payment_controller.h"
#include "controllers/detailled_payment_focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/date_service.h"
#include "core/number_text.h"
#include "gui/services/detailled_payment_dialogs.h"
#include "models/invoice.h"
#include "models/payment.h"
#include "models/payment_type.h"
#include "gui/services/snackbar_service.h"
#include "ui_kit/theme.h"
#include "ui_kit/window_keys.h"
#include "wrappers/action_list_detailled_payment.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int displayPixelSize = 36;

bool isInertKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Delete:
    case Qt::Key_F3:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
        return true;
    default:
        return false;
    }
}

qint64 clientId(ControllerRegistry& registry) {
    const auto& client = registry.get<ClientController>().client();
    return client ? client->id : 0;
}

QLabel* text(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    Theme::setText(*label, Theme::titlePixelSize);
    return label;
}

} // namespace

DetailledPaymentPage::DetailledPaymentPage(ControllerRegistry& registry, std::optional<InvoicePending> pending,
                                           QWidget* parent)
    : QWidget(parent), m_registry(registry) {
    setObjectName(QStringLiteral("detailledPaymentPage"));
    setAutoFillBackground(true);
    auto* title = new QLabel(titleText, this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    Theme::setText(*title, displayPixelSize);

    m_invoices = new InvoicesToImpactList(registry, this);
    m_actions = new ActionListDetailledPayment(registry.get<DetailledPaymentController>(),
                                               [this](int key) {
                                                   if (const auto action = actionForKey(key))
                                                       action();
                                               },
                                               this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->addWidget(title);
    layout->addWidget(_headerCard());
    layout->addWidget(m_invoices, 1);
    layout->addWidget(m_actions);

    installWindowKeyHandler(*this, [this](const QKeyEvent& event) { return handleKey(event); });
    auto& payment = registry.get<DetailledPaymentController>();
    connect(&payment, &Observable::changed, this, &DetailledPaymentPage::_followHeader);
    connect(&registry.get<ClientController>(), &Observable::changed, this, &DetailledPaymentPage::_followHeader);
    connect(&registry.get<TableController>(), &Observable::changed, this, &DetailledPaymentPage::_followHeader);
    _followHeader();
    registry.get<DetailledPaymentFocusController>().paidAmountFocus().requestFocus();
    _load(std::move(pending));
}

QWidget* DetailledPaymentPage::_headerCard() {
    QFrame* card = Theme::card(this);
    m_client = text(card);
    auto* date = text(card);
    date->setText(QStringLiteral("Date : ") + DateService::getFormattedDate(QDate::currentDate()));
    m_invoiceToPay = text(card);
    m_totalDue = text(card);
    m_amountLeft = text(card);
    m_amountLeft->setObjectName(QStringLiteral("amountGivenLeft"));
    m_paidAmount = new PaidAmoundInput(
        m_registry, [this] { DetailledPaymentDialogs(m_registry).showPaymentMethodDialog(); }, card);
    m_paymentTypes = new DetailledPaymentTypesList(m_registry, card);

    const auto line = [card](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->addWidget(left);
        row->addStretch(1);
        row->addWidget(right);
        return row;
    };
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    auto* layout = new QVBoxLayout(card);
    layout->addLayout(line(m_client, date));
    layout->addLayout(line(m_invoiceToPay, m_totalDue));
    layout->addWidget(divider);
    layout->addLayout(line(m_paidAmount, m_amountLeft));
    layout->addWidget(m_paymentTypes);
    return card;
}

void DetailledPaymentPage::_followHeader() {
    const auto& clients = m_registry.get<ClientController>();
    const auto& client = clients.client();
    m_client->setText(QStringLiteral("Client : %1 - <b>%2</b>")
                          .arg(client ? client->id : 0)
                          .arg(client ? client->name.toHtmlEscaped() : QString()));
    const auto& invoiceToPay = clients.invoiceToPay();
    m_invoiceToPay->setText(QStringLiteral("Facture en cours : <b>%1</b>")
                                .arg(invoiceToPay ? invoiceToPay->remainingAmount + QStringLiteral(" €")
                                                  : QStringLiteral("0 €")));
    QString totalDue;
    if (const auto balance = NumberText::tryParseNumber(client ? client->balance : QStringLiteral("0")))
        totalDue = NumberText::twoDecimals(m_registry.get<TableController>().totalPriceTTC() + *balance) +
                   QStringLiteral(" €");
    m_totalDue->setText(QStringLiteral("Total du : <b>%1</b>").arg(totalDue));
    m_amountLeft->setText(QStringLiteral("Reste : ") +
                          NumberText::twoDecimals(m_registry.get<DetailledPaymentController>().amountGivenLeft()) +
                          QStringLiteral(" €"));
}

void DetailledPaymentPage::_load(std::optional<InvoicePending> pending) {
    auto& payment = m_registry.get<DetailledPaymentController>();
    const qint64 pendingId = m_registry.get<ClientController>().invoicePendingId();
    if (pending)
        payment.setInvoicePending(std::move(pending));
    else if (pendingId == 0)
        payment.setInvoicePending(std::nullopt);
    auto& api = m_registry.get<ApiService>();
    api.getUnPaidInvoicesByClient(
        this, clientId(m_registry), [&payment](std::vector<Invoice> invoices) { payment.setUnpaidInvoices(std::move(invoices)); },
        [](const AppError&) {});
    api.getPaymentTypes(
        this, [&payment](std::vector<PaymentType> types) { payment.setPaymentTypes(types); }, [](const AppError&) {});
    // The record the screen shows is the one settled, whatever was handed over.
    if (pendingId != 0)
        api.invoicePendingById(
            this, pendingId, [&payment](InvoicePending shown) { payment.setInvoicePending(std::move(shown)); },
            [this](const AppError& error) { SnackBarService::showError(this, error); });
}

KeyResult DetailledPaymentPage::handleKey(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress)
        return KeyResult::Ignored;
    if (isInertKey(event.key()))
        return KeyResult::Handled;
    const std::function<void()> action = actionForKey(event.key());
    if (!action)
        return KeyResult::Ignored;
    if (!event.isAutoRepeat())
        action();
    return KeyResult::Handled;
}

std::function<void()> DetailledPaymentPage::actionForKey(int key) {
    switch (key) {
    case Qt::Key_F1:
        return [this] { _restart(); };
    case Qt::Key_F2:
        return [this] { _abandon(); };
    case Qt::Key_F4:
        return [this] { _setMaxAmount(); };
    case Qt::Key_F12:
        return [this] { validate(); };
    default:
        return {};
    }
}

void DetailledPaymentPage::_restart() {
    m_registry.get<DetailledPaymentController>().resetInView();
    auto& focus = m_registry.get<DetailledPaymentFocusController>();
    focus.resetInView();
    focus.paidAmountFocus().requestFocus();
}

void DetailledPaymentPage::_abandon() {
    SnackBarService::showSuccess(this, abandonedText);
    Q_EMIT closeRequested();
}

void DetailledPaymentPage::_setMaxAmount() {
    auto& payment = m_registry.get<DetailledPaymentController>();
    const int index = m_registry.get<DetailledPaymentFocusController>().getFocusedNodeIndex();
    try {
        payment.setMaxAmountToInvoice(index);
    } catch (const AppError& error) {
        SnackBarService::showError(this, error);
        return;
    }
    if (index < int(payment.unpaidInvoices().size()))
        payment.updateEditStatus(payment.unpaidInvoices()[std::size_t(index)].id, PaymentStatus::ok);
}

void DetailledPaymentPage::validate() {
    auto& focus = m_registry.get<DetailledPaymentFocusController>();
    const auto betweenButtons = [&focus](const QKeyEvent& event) {
        if (event.type() != QEvent::KeyPress || (event.key() != Qt::Key_Left && event.key() != Qt::Key_Right))
            return KeyResult::Ignored;
        focus.validateDialogNextFocus();
        return KeyResult::Handled;
    };
    focus.creditButtonFocus().setKeyHandler(betweenButtons);
    focus.cancelButtonFocus().setKeyHandler(betweenButtons);
    if (m_submitting)
        return;

    using Outcome = DetailledPaymentController::TurnOutcome;
    Outcome outcome = Outcome::NotStarted;
    try {
        outcome = m_registry.get<DetailledPaymentController>().validateTurn(clientId(m_registry));
    } catch (const AppError& error) {
        SnackBarService::showError(this, error);
        return;
    }
    switch (outcome) {
    case Outcome::NotStarted:
        return;
    case Outcome::LeftToDispatch:
        DetailledPaymentDialogs(m_registry).showValidateDetailledPaymentDialog();
        return;
    case Outcome::NextPaymentType:
        DetailledPaymentDialogs(m_registry).showPaymentMethodDialog();
        return;
    case Outcome::PaymentReady:
        _submit();
        return;
    }
}

void DetailledPaymentPage::_submit() {
    auto& app = m_registry.get<AppController>();
    const auto finish = [this, &app] {
        m_submitting = false;
        app.setLoading(false);
    };
    const auto fail = [this, finish](const AppError& error) {
        finish();
        SnackBarService::showError(this, error);
    };
    m_submitting = true;
    app.setLoading(true);
    const auto& payment = m_registry.get<DetailledPaymentController>();
    m_registry.get<ApiService>().newPayment(
        this, payment.paymentDTO(), payment.submissionKey(),
        [this, finish, &app](const Payment&) {
            finish();
            SnackBarService::showSuccess(this, paidText);
            app.resetInvoice();
            Q_EMIT closeRequested();
        },
        fail);
}
