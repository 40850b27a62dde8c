/*
 * Lays out the detailed payment screen and ties it to the controllers and the flow that hold its
 * state. The page keeps no amounts itself: a change in the payment, client or table controller
 * rewrites the header through _followHeader, and the flow's signals open dialogs, show messages or
 * end the screen. Keys and the action list's buttons meet in actionForKey, so both run the same
 * actions. The constructor's order matters: widgets are built first, then signals connected, and
 * only then is the flow opened.
 */
#include "pages/detailled_payment_page.h"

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
#include "core/money.h"
#include "gui/screen_services/detailled_payment_dialogs.h"
#include "gui/screen_services/snack_bar_service.h"
#include "services/detailled_payment_flow.h"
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

// Keys the screen swallows. handleKey asks this before actionForKey and answers Handled, so Delete
// pressed in an amount input erases nothing. F5 is not listed and has no action either, so it
// comes out as Ignored.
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

// The label reads its content as HTML, which the <b> tags of _followHeader need; free text such as
// a client's name must therefore be escaped before it is set.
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
    // A child widget paints no background of its own by default, so its parent's would show
    // through the page.
    setAutoFillBackground(true);
    auto* title = new QLabel(titleText, this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    Theme::setText(*title, displayPixelSize);

    m_invoices = new InvoicesToImpactList(registry, this);
    // The list hands over a key code instead of running anything itself. actionForKey returns an
    // empty function for a key without an action, and calling an empty std::function throws, hence
    // the test.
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
    // The invoice list alone has a stretch factor, so it takes the height the other parts leave.
    layout->addWidget(m_invoices, 1);
    layout->addWidget(m_actions);

    installWindowKeyHandler(*this, [this](const QKeyEvent& event) { return handleKey(event); });
    auto& payment = registry.get<DetailledPaymentController>();
    // The header mixes values from these three controllers, so a change in one of them rewrites it
    // whole.
    connect(&payment, &Observable::changed, this, &DetailledPaymentPage::_followHeader);
    connect(&registry.get<ClientController>(), &Observable::changed, this, &DetailledPaymentPage::_followHeader);
    connect(&registry.get<TableController>(), &Observable::changed, this, &DetailledPaymentPage::_followHeader);
    // Fills the labels once by hand, since the connections above only react to later changes.
    // _headerCard must have run by now: the labels are written without a null check.
    _followHeader();
    registry.get<DetailledPaymentFocusController>().paidAmountFocus().requestFocus();
    _followFlow();
    // Opening comes after _followFlow, so a signal the flow emits while it opens already finds its
    // slot.
    registry.get<DetailledPaymentFlow>().open(this, std::move(pending));
}

void DetailledPaymentPage::_followFlow() {
    auto& flow = m_registry.get<DetailledPaymentFlow>();
    // Each connection has the page as its context object, so Qt drops it when the page is
    // destroyed and the flow cannot call into a dead page.
    connect(&flow, &DetailledPaymentFlow::paymentTypesOffered, this,
            [this](const std::vector<PaymentType>& types) { DetailledPaymentDialogs(m_registry).showPaymentMethodDialog(types); });
    connect(&flow, &DetailledPaymentFlow::leftToDispatch, this,
            [this] { DetailledPaymentDialogs(m_registry).showValidateDetailledPaymentDialog(); });
    connect(&flow, &DetailledPaymentFlow::failed, this, [this](const AppError& error) { SnackBarService::showError(this, error); });
    connect(&flow, &DetailledPaymentFlow::refused, this, [this](const QString& text) { SnackBarService::showError(this, text); });
    connect(&flow, &DetailledPaymentFlow::noticeRaised, this, [this](const QString& text) { SnackBarService::showNotice(this, text); });
    connect(&flow, &DetailledPaymentFlow::paid, this, [this] {
        // The message comes before the signal because a slot of closeRequested may take the page
        // away, and the message needs it.
        SnackBarService::showSuccess(this, paidText);
        Q_EMIT closeRequested();
    });
}

QWidget* DetailledPaymentPage::_headerCard() {
    QFrame* card = Theme::card(this);
    m_client = text(card);
    auto* date = text(card);
    // Set once, when the card is built; _followHeader does not touch the date.
    date->setText(QStringLiteral("Date : ") + DateService::getFormattedDate(QDate::currentDate()));
    m_invoiceToPay = text(card);
    m_totalDue = text(card);
    m_amountLeft = text(card);
    m_amountLeft->setObjectName(QStringLiteral("amountGivenLeft"));
    m_paidAmount = new PaidAmoundInput(
        m_registry, [this] { m_registry.get<DetailledPaymentFlow>().offerPaymentTypes(this); }, card);
    m_paymentTypes = new DetailledPaymentTypesList(m_registry, card);

    // Puts two widgets on one row, with a stretch between them that pushes them to opposite edges.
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

// Rewrites every changing label from the controllers' current values, so it can run at any time
// and in any order of changes. Without a client it shows id 0 and an empty name; without an
// invoice to pay, "0 €".
void DetailledPaymentPage::_followHeader() {
    const auto& clients = m_registry.get<ClientController>();
    const auto& client = clients.client();
    // The name is filled in by the last arg call, so a "%1" inside it stays as typed instead of
    // being taken for a placeholder.
    m_client->setText(QStringLiteral("Client : %1 - <b>%2</b>")
                          .arg(client ? client->id : 0)
                          .arg(client ? client->name.toHtmlEscaped() : QString()));
    const auto& invoiceToPay = clients.invoiceToPay();
    m_invoiceToPay->setText(QStringLiteral("Facture en cours : <b>%1</b>")
                                .arg(invoiceToPay ? invoiceToPay->remainingAmount + QStringLiteral(" €")
                                                  : QStringLiteral("0 €")));
    // The amount stays blank unless both the balance and the invoice total can be read as money.
    // An invoice total of 12.50 with a balance of 3.00 gives "15.50 €"; without a client the
    // balance counts as 0.
    QString totalDue;
    const auto balance = Money::parse(client ? client->balance : QStringLiteral("0"));
    const auto invoiceTotal = Money::nearestCent(m_registry.get<TableController>().totalPriceTTC());
    if (balance && invoiceTotal)
        totalDue = (*invoiceTotal + *balance).twoDecimals() + QStringLiteral(" €");
    m_totalDue->setText(QStringLiteral("Total du : <b>%1</b>").arg(totalDue));
    m_amountLeft->setText(QStringLiteral("Reste : ") +
                          m_registry.get<DetailledPaymentController>().amountGivenLeft().twoDecimals() +
                          QStringLiteral(" €"));
}

// Only key presses are looked at; releases go on as Ignored, even for the inert keys.
KeyResult DetailledPaymentPage::handleKey(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress)
        return KeyResult::Ignored;
    if (isInertKey(event.key()))
        return KeyResult::Handled;
    const std::function<void()> action = actionForKey(event.key());
    if (!action)
        return KeyResult::Ignored;
    // A held key acts once: its repeats skip the action but still return Handled, so they do not
    // reach the focused input. Holding F12 thus validates a single time.
    if (!event.isAutoRepeat())
        action();
    return KeyResult::Handled;
}

// The returned functions capture the page and must not be called after it is gone.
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
    // Asked for after both resets, so that neither can move the focus away from the paid amount
    // again.
    focus.paidAmountFocus().requestFocus();
}

void DetailledPaymentPage::_abandon() {
    // A payment on its way is not abandoned: its answer must be seen.
    if (!m_registry.get<DetailledPaymentFlow>().canLeave())
        return;
    SnackBarService::showSuccess(this, abandonedText);
    Q_EMIT closeRequested();
}

// Sets the amount first, then marks the line ok. The pending invoice has calls of its own because
// it is not among the unpaid invoices and has no index there.
void DetailledPaymentPage::_setMaxAmount() {
    auto& payment = m_registry.get<DetailledPaymentController>();
    auto& focus = m_registry.get<DetailledPaymentFocusController>();
    if (focus.pendingLineFocused()) {
        payment.setMaxAmountToInvoicePending();
        payment.updatePendingEditStatus(PaymentStatus::ok);
        return;
    }
    const int index = focus.getFocusedNodeIndex();
    payment.setMaxAmountToInvoice(index);
    // The index may have no line behind it: with no unpaid invoices, index 0 fails 0 < 0 and no
    // status is updated.
    if (index < int(payment.unpaidInvoices().size()))
        payment.updateEditStatus(payment.unpaidInvoices()[std::size_t(index)].id, PaymentStatus::ok);
}

void DetailledPaymentPage::validate() {
    auto& focus = m_registry.get<DetailledPaymentFocusController>();
    // Left and Right do the same thing, moving to the next button whichever way the arrow points.
    // Repeats are not filtered, so a held arrow keeps moving.
    const auto betweenButtons = [&focus](const QKeyEvent& event) {
        if (event.type() != QEvent::KeyPress || (event.key() != Qt::Key_Left && event.key() != Qt::Key_Right))
            return KeyResult::Ignored;
        focus.validateDialogNextFocus();
        return KeyResult::Handled;
    };
    // Installed before the flow runs, because its validate may lead to the dialog that holds these
    // two buttons.
    focus.creditButtonFocus().setKeyHandler(betweenButtons);
    focus.cancelButtonFocus().setKeyHandler(betweenButtons);
    m_registry.get<DetailledPaymentFlow>().validate(this);
}
