/*
 * Turns a save request into one call of PendingInvoiceSave and brings its signals back to the
 * screen that asked. The constructor connects the outcomes once; each accepted request then
 * records its screen in m_screen and passes on the client's id.
 */
#include "gui/screen_services/invoice_pending_service.h"

#include "controllers/client_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "gui/screen_services/client_check.h"
#include "gui/screen_services/snack_bar_service.h"
#include "models/client.h"

InvoicePendingService::InvoicePendingService(ControllerRegistry& registry)
    : m_registry(registry), m_save(registry.get<PendingInvoiceSave>()) {
    connect(&m_save, &PendingInvoiceSave::saved, this,
            [this](const QString& successText, const InvoicePending& pending, bool thenPay) {
                SnackBarService::showSuccess(m_screen, successText);
                // The choice opens only from this success signal, so a failed save never leads to
                // payment.
                if (thenPay && m_paymentChoice)
                    m_paymentChoice(m_screen, pending);
            });
    connect(&m_save, &PendingInvoiceSave::failed, this,
            [this](const AppError& error) { SnackBarService::showError(m_screen, error); });
    connect(&m_save, &PendingInvoiceSave::noticeRaised, this,
            [this](const QString& text) { SnackBarService::showNotice(m_screen, text); });
}

void InvoicePendingService::updateInvoicePendingAndShowPayment(QWidget* context, bool showPayment) {
    // A request made during a save is dropped before m_screen changes, so the running save still
    // reports over its own screen.
    if (isSaving())
        return;
    m_screen = context;
    const Client* client = ClientCheck::chosenClientOrShowError(m_registry.get<ClientController>(), context);
    if (!client) {
        SnackBarService::showError(context, AppError(noClientErrorText));
        return;
    }
    m_save.save(client->id, showPayment);
}
