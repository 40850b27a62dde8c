/*
 * Opens the payment choice and leads from its buttons to the immediate payment dialog, the
 * detailed payment page or the delayed payment flow. Key handlers move the focus between the
 * buttons, while clicks and the flow's signals are connected with the choice as receiver. The
 * service may be gone when they run, so the lambdas capture the registry, screen and document they
 * need, not `this`, and build a new service on the spot.
 */
#include "gui/screen_services/payment_dialogs_service.h"

#include "components/dialogs/immediate_payment_dialog.h"
#include "components/dialogs/payment_choice_dialog.h"
#include "controllers/client_controller.h"
#include "controllers/delayed_payment_flow.h"
#include "controllers/payment_focus_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "gui/screen_services/detailled_payment_dialogs.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/modal_dialog.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

// What an arrow does on one button. None still consumes the key but moves nothing, which marks the
// ends of the row.
enum class Step { None, Back, Forward };

// Left and Right are consumed whatever they do: a button left to itself would move the focus
// to its neighbour in the dialog, "Annuler" included.
FocusHandle::KeyHandler arrowHandler(PaymentFocusController& focus, Step left, Step right) {
    // The controller is captured by reference, so it must live as long as the handler.
    return [&focus, left, right](const QKeyEvent& event) {
        if (event.key() != Qt::Key_Left && event.key() != Qt::Key_Right)
            return KeyResult::Ignored;
        // Releases and auto-repeats are used up without a step: holding Right on the first button
        // moves to the second and stays there.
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

PaymentChoiceDialog* PaymentDialogsService::showPaymentInvoiceDialog(QWidget* context,
                                                                     const DocumentToPay& document) const {
    const std::optional<Client>& client = m_registry.get<ClientController>().client();
    // Having no chosen client counts as having no credit.
    const bool allowedCredit = client && client->allowedCredit;
    auto& focus = m_registry.get<PaymentFocusController>();
    auto& delayedPayment = m_registry.get<DelayedPaymentFlow>();
    auto* choice = new PaymentChoiceDialog(focus, delayedPayment, allowedCredit, context);
    // The handlers are set again at each opening, because what Right does on the detailed button
    // depends on this client's credit.
    focus.immediatePaymentFocus.setKeyHandler(_immediatePaymentEvent());
    focus.detailledPaymentFocus.setKeyHandler(_detailledPaymentEvent(allowedCredit));
    focus.delayedPaymentFocus.setKeyHandler(_delayedPaymentEvent());

    ControllerRegistry* registry = &m_registry;
    // Becomes null if the screen is destroyed while the choice is open, so the lambdas never use a
    // dangling pointer.
    const QPointer<QWidget> screen = context;
    QObject::connect(choice->immediateButton(), &QPushButton::clicked, choice, [registry, choice, screen, document] {
        // The choice closes before the next dialog opens, and that dialog gets the screen as its
        // context, not the closing choice.
        choice->accept();
        PaymentDialogsService(*registry).showImmediatePaymentDialog(screen, document);
    });
    QObject::connect(choice->detailledButton(), &QPushButton::clicked, choice, [registry, choice, document] {
        choice->accept();
        DetailledPaymentDialogs(*registry).showDetailledPaymentPage(document.pending);
    });
    if (QPushButton* delayed = choice->delayedButton()) {
        // Unlike the other two buttons, this one leaves the choice open: it closes only once the
        // flow reports the invoice put off or created, so after a refusal another payment can be
        // chosen.
        QObject::connect(delayed, &QPushButton::clicked, choice,
                         [&delayedPayment, document] { delayedPayment.payLater(document); });
        _showDelayedPaymentOutcomes(*choice, screen);
    }
    ModalDialog::open(*choice);
    return choice;
}

void PaymentDialogsService::showImmediatePaymentDialog(QWidget* context, const DocumentToPay& document) const {
    ModalDialog::open(*new ImmediatePaymentDialog(m_registry, document, _mainWindowOr(context)));
}

void PaymentDialogsService::_showDelayedPaymentOutcomes(PaymentChoiceDialog& choice,
                                                        const QPointer<QWidget>& screen) const {
    // With the choice as receiver, Qt removes these connections when it is destroyed. Without
    // that, each opening would add another set of messages for the same outcome.
    auto& delayedPayment = m_registry.get<DelayedPaymentFlow>();
    QObject::connect(&delayedPayment, &DelayedPaymentFlow::nothingToPay, &choice,
                     [screen] { SnackBarService::showNotFound(screen); });
    QObject::connect(&delayedPayment, &DelayedPaymentFlow::noInvoiceSelected, &choice, [screen] {
        SnackBarService::showError(screen, DelayedPaymentFlow::noInvoiceSelectedText);
    });
    QObject::connect(&delayedPayment, &DelayedPaymentFlow::refused, &choice,
                     [screen](const AppError& error) { SnackBarService::showError(screen, error); });
    // For the number "1204" the message reads "Facture n°1204 mise en attente".
    QObject::connect(&delayedPayment, &DelayedPaymentFlow::invoicePutOff, &choice,
                     [screen, &choice](const Invoice& invoice) {
                         SnackBarService::showSuccess(screen, QStringLiteral("Facture n°") + invoice.number
                                                                  + QStringLiteral(" mise en attente"));
                         choice.accept();
                     });
    QObject::connect(&delayedPayment, &DelayedPaymentFlow::invoiceCreated, &choice,
                     [screen, &choice](const Invoice& invoice) {
                         SnackBarService::showSuccess(screen, QStringLiteral("Facture n°") + invoice.number
                                                                  + QStringLiteral(" cr\u00e9\u00e9e"));
                         choice.accept();
                     });
}

FocusHandle::KeyHandler PaymentDialogsService::_immediatePaymentEvent() const {
    return arrowHandler(m_registry.get<PaymentFocusController>(), Step::None, Step::Forward);
}

FocusHandle::KeyHandler PaymentDialogsService::_detailledPaymentEvent(bool delayedOffered) const {
    // Without the delayed button this one ends the row, so Right must not step towards a button
    // that is not there.
    return arrowHandler(m_registry.get<PaymentFocusController>(), Step::Back,
                        delayedOffered ? Step::Forward : Step::None);
}

FocusHandle::KeyHandler PaymentDialogsService::_delayedPaymentEvent() const {
    return arrowHandler(m_registry.get<PaymentFocusController>(), Step::Back, Step::None);
}

QWidget* PaymentDialogsService::_mainWindowOr(QWidget* context) const {
    QWidget* home = m_registry.get<DialogController>().mainWindow();
    return home ? home : context;
}
