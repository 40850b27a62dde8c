/*
 * Opens the detailed payment screens. The payment itself is a page pushed onto the home page,
 * while the choice of a method and the validation are modal dialogs over the main window.
 */
#include "gui/services/detailled_payment_dialogs.h"

#include "components/dialogs/payment_method_dialog.h"
#include "components/dialogs/validate_detailled_payment_dialog.h"
#include "core/controller_registry.h"
#include "gui/controllers/dialogs_controller.h"
#include "pages/detailled_payment_page.h"
#include "pages/home_page.h"
#include "ui_kit/modal_dialog.h"

DetailledPaymentPage*
DetailledPaymentDialogs::showDetailledPaymentDialog(std::optional<InvoicePending> pending) {
    auto* home = qobject_cast<HomePage*>(m_registry.get<DialogController>().mainWindow());
    // Without a HomePage as main window no page is made and the caller gets null, so the result
    // must be checked before use.
    if (!home)
        return nullptr;
    auto* page = new DetailledPaymentPage(m_registry, std::move(pending));
    // The home page is the connection's context, so a close request reaches popPage only while the
    // home page exists.
    QObject::connect(page, &DetailledPaymentPage::closeRequested, home,
                     [home, page] { home->popPage(page); });
    home->pushPage(page);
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
