/*
 * Opens the choice between immediate, detailed and delayed payment for a document, and carries out
 * the delayed one itself. Each button leads to its own path: the first two close the choice and
 * open a further dialog, while the third keeps the choice open until the delayed payment has
 * succeeded. Left and Right move through the focus handles of PaymentFocusController, which is
 * shared, so the handlers are set again each time a choice is built. The click handlers capture
 * the registry and build a fresh service from it, so they don't depend on the service that opened
 * the dialog.
 */
#include "gui/services/payment_dialogs_service.h"

#include "api/api_service.h"
#include "components/dialogs/immediate_payment_dialog.h"
#include "components/dialogs/payment_choice_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/payment_controller.h"
#include "controllers/payment_focus_controller.h"
#include "core/controller_registry.h"
#include "gui/controllers/dialogs_controller.h"
#include "gui/services/detailled_payment_dialogs.h"
#include "gui/services/snackbar_service.h"
#include "ui_kit/modal_dialog.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

// What an arrow key does to the focus; None still consumes the key but leaves the focus where it
// is.
enum class Step { None, Back, Forward };

// Left and Right are consumed whatever they do: a button left to itself would move the focus
// to its neighbour in the dialog, "Annuler" included.
FocusHandle::KeyHandler arrowHandler(PaymentFocusController& focus, Step left, Step right) {
    // The controller is captured by reference, so it has to outlive the handler stored in the
    // focus handle.
    return [&focus, left, right](const QKeyEvent& event) {
        if (event.key() != Qt::Key_Left && event.key() != Qt::Key_Right)
            return KeyResult::Ignored;
        // Releases and repeats are swallowed as well, so holding Right moves one button, not
        // through the whole row.
        if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
            return KeyResult::Handled;
        const Step step = event.key() == Qt::Key_Left ? left : right;
        if (step == Step::Forward)
            focus.nextFocus();
        else if (step == Step::Back)
            focus.prevFocus();
        return KeyResult::Handled;
    };
}

} // namespace

// The returned dialog is already open. The document is copied into each click handler, so the
// caller's own object may go away while the cashier is choosing.
PaymentChoiceDialog* PaymentDialogsService::showPaymentInvoiceDialog(QWidget* context,
                                                                     const DocumentToPay& document) const {
    const std::optional<Client>& client = m_registry.get<ClientController>().client();
    // Without a chosen client there is no credit, and Right on the detailed button then leads
    // nowhere.
    const bool allowedCredit = client && client->allowedCredit;
    auto& focus = m_registry.get<PaymentFocusController>();
    auto* choice = new PaymentChoiceDialog(focus, allowedCredit, context);
    focus.immediatePaymentFocus.setKeyHandler(_immediatePaymentEvent());
    focus.detailledPaymentFocus.setKeyHandler(_detailledPaymentEvent(allowedCredit));
    focus.delayedPaymentFocus.setKeyHandler(_delayedPaymentEvent());

    ControllerRegistry* registry = &m_registry;
    QObject::connect(choice->immediateButton(), &QPushButton::clicked, choice, [registry, choice, document] {
        // The parent is read before accept(), while the choice is certainly still there, and is
        // held weakly in case that screen goes away.
        const QPointer<QWidget> context = choice->parentWidget();
        choice->accept();
        PaymentDialogsService(*registry).showImmediatePaymentDialog(context, document);
    });
    QObject::connect(choice->detailledButton(), &QPushButton::clicked, choice, [registry, choice, document] {
        choice->accept();
        DetailledPaymentDialogs(*registry).showDetailledPaymentDialog(document.pending);
    });
    // The button is null when the choice offers no delayed payment, so there is nothing to
    // connect.
    if (QPushButton* delayed = choice->delayedButton()) {
        QObject::connect(delayed, &QPushButton::clicked, choice, [registry, choice, document] {
            PaymentDialogsService(*registry)._delayedPayment(*choice, document);
        });
    }
    ModalDialog::open(*choice);
    return choice;
}

void PaymentDialogsService::showImmediatePaymentDialog(QWidget* context, const DocumentToPay& document) const {
    ModalDialog::open(*new ImmediatePaymentDialog(m_registry, document, _mainWindowOr(context)));
}


// Picks the handling by what the document holds, with an invoice taking precedence over a pending
// invoice. A click during a running request is dropped, so it doesn't send a second one.
void PaymentDialogsService::_delayedPayment(PaymentChoiceDialog& choice, const DocumentToPay& document) const {
    if (choice.isWaiting())
        return;
    if (document.invoice)
        _handleDelayedInvoice(choice, *document.invoice);
    else if (document.pending)
        _handleDelayedInvoicePending(choice, *document.pending);
    else
        SnackBarService::showNotFound(choice.parentWidget());
}

// No request is made here: the cashier gets the message, the entry is reset and the choice closes.
// Id 0 counts as no invoice and leaves the choice open.
void PaymentDialogsService::_handleDelayedInvoice(PaymentChoiceDialog& choice, const Invoice& invoice) const {
    QWidget* screen = choice.parentWidget();
    if (invoice.id == 0) {
        SnackBarService::showError(screen, noInvoiceSelectedText);
        return;
    }
    SnackBarService::showSuccess(screen, QStringLiteral("Facture n°") + invoice.number + QStringLiteral(" mise en attente"));
    m_registry.get<AppController>().resetInvoice();
    choice.accept();
}

// Asks the server to turn the pending invoice into an invoice. The choice stays open meanwhile,
// marked as waiting; success resets the entry and closes it, failure makes it usable again so that
// the cashier can retry or choose another payment.
void PaymentDialogsService::_handleDelayedInvoicePending(PaymentChoiceDialog& choice,
                                                         const InvoicePending& pending) const {
    const QPointer<QWidget> screen = choice.parentWidget();
    if (pending.id == 0) {
        SnackBarService::showError(screen, noInvoiceSelectedText);
        return;
    }
    AppController& app = m_registry.get<AppController>();
    PaymentChoiceDialog* waiting = &choice;
    const auto fail = [&app, screen, waiting](const AppError& error) {
        app.setLoading(false);
        waiting->setWaiting(false);
        SnackBarService::showError(screen, error);
    };
    // Both states are set before the request goes out, and both callbacks clear them first, before
    // any message is shown.
    choice.setWaiting(true);
    app.setLoading(true);
    m_registry.get<ApiService>().invoiceFromInvoicePending(
        &choice, pending.id, m_registry.get<PaymentController>().delayedPaymentKey,
        [&app, screen, waiting](const Invoice& invoice) {
            app.setLoading(false);
            waiting->setWaiting(false);
            SnackBarService::showSuccess(screen, QStringLiteral("Facture n°") + invoice.number
                                                     + QStringLiteral(" cr\u00e9\u00e9e"));
            app.resetInvoice();
            waiting->accept();
        },
        fail);
}

FocusHandle::KeyHandler PaymentDialogsService::_immediatePaymentEvent() const {
    return arrowHandler(m_registry.get<PaymentFocusController>(), Step::None, Step::Forward);
}

// The middle button: Left goes back to the immediate payment, Right goes on only when a delayed
// payment is offered.
FocusHandle::KeyHandler PaymentDialogsService::_detailledPaymentEvent(bool delayedOffered) const {
    return arrowHandler(m_registry.get<PaymentFocusController>(), Step::Back,
                        delayedOffered ? Step::Forward : Step::None);
}

FocusHandle::KeyHandler PaymentDialogsService::_delayedPaymentEvent() const {
    return arrowHandler(m_registry.get<PaymentFocusController>(), Step::Back, Step::None);
}

// Prefers the main window as parent; the given context serves when the dialog controller has none.
QWidget* PaymentDialogsService::_mainWindowOr(QWidget* context) const {
    QWidget* home = m_registry.get<DialogController>().mainWindow();
    return home ? home : context;
}
