/*
 * Finds its host through DialogController at each call, so it can be created before the main
 * window exists. The payment page is pushed on the page stack and lives there until it asks to
 * close, while the two dialogs open modally over the main window.
 */
#include "gui/screen_services/detailled_payment_dialogs.h"

#include "components/dialogs/payment_method_dialog.h"
#include "components/dialogs/validate_detailled_payment_dialog.h"
#include "core/controller_registry.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "pages/detailled_payment_page.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/page_stack.h"

DetailledPaymentPage* DetailledPaymentDialogs::showDetailledPaymentPage(std::optional<InvoicePending> pending) {
    PageStack* pages = m_registry.get<DialogController>().pageStack();
    // Tested before the page is created, so nothing is left without an owner when there is no
    // stack.
    if (!pages)
        return nullptr;
    auto* page = new DetailledPaymentPage(m_registry, std::move(pending));
    // The page cannot remove itself, so it signals and the stack pops it. With the stack as
    // receiver, the connection ends when the stack does.
    QObject::connect(page, &DetailledPaymentPage::closeRequested, pages, [pages, page] { pages->pop(page); });
    pages->push(page);
    return page;
}

void DetailledPaymentDialogs::showPaymentMethodDialog(std::vector<PaymentType> types) {
    QWidget* screen = m_registry.get<DialogController>().mainWindow();
    ModalDialog::open(*new PaymentMethodDialog(m_registry, std::move(types), screen));
}

void DetailledPaymentDialogs::showValidateDetailledPaymentDialog() {
    QWidget* screen = m_registry.get<DialogController>().mainWindow();
    ModalDialog::open(*new ValidateDetailledPaymentDialog(m_registry, screen));
}
