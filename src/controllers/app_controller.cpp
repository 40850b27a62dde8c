/*
 * Keeps the desk-wide state and tells listeners when it changes. Flows hold a Busy while they
 * wait, register reads go through ApiService and store their result here, and resetInvoice clears
 * the other controllers, fetched from the registry. The setters for the number and the record stay
 * silent, so an opening stores both before the one call that notifies.
 */
#include "controllers/app_controller.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "controllers/delayed_payment_flow.h"
#include "controllers/detailled_payment_controller.h"
#include "controllers/detailled_payment_focus_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/immediate_payment_flow.h"
#include "controllers/invoice_comment_controller.h"
#include "controllers/payment_controller.h"
#include "controllers/payment_focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"

AppController::AppController(ControllerRegistry& registry) : m_registry(registry) {}

// Listeners hear only of the change from 0 to 1 here and from 1 to 0 in the destructor. Two
// overlapping flows take the count through 1, 2, 1, 0 and notify twice, not four times.
AppController::Busy::Busy(AppController& app) : m_app(&app) {
    if (app.m_busyFlows++ == 0)
        app.notifyListeners();
}

AppController::Busy::~Busy() {
    if (m_app && --m_app->m_busyFlows == 0)
        m_app->notifyListeners();
}

void AppController::setCashRegisterOpen() {
    m_cashRegisterOpen = true;
    notifyListeners();
}

void AppController::setCashRegisterNumber(qint64 number) {
    m_cashRegisterNumber = number;
}

void AppController::setCashRegister(CashRegister cashRegister) {
    m_cashRegister = std::move(cashRegister);
}

void AppController::openCashRegister(QObject* context, Failed onFailed) {
    m_registry.get<ApiService>().getCashRegister(
        context,
        [this](CashRegister cashRegister) {
            // The open flag goes last because it notifies: listeners that react to it find the
            // number and the record already in place. A failed read changes nothing here.
            setCashRegisterNumber(openedCashRegisterNumber);
            setCashRegister(std::move(cashRegister));
            setCashRegisterOpen();
        },
        std::move(onFailed));
}

void AppController::refreshCashRegister(QObject* context, std::function<void(const CashRegister&)> onRead,
                                        Failed onFailed) {
    m_registry.get<ApiService>().getCashRegister(
        context,
        [this, onRead = std::move(onRead)](CashRegister cashRegister) {
            setCashRegister(std::move(cashRegister));
            // The parameter has been moved from, so the callback gets the stored record. It is a
            // reference to the member, which the next read overwrites.
            onRead(*m_cashRegister);
        },
        std::move(onFailed));
}

void AppController::resetInvoice() {
    // A new invoice resets, in this order: ClientController, FocusController, TableController,
    // PaymentController, PaymentFocusController, DetailledPaymentController,
    // DetailledPaymentFocusController, then empties the comment of InvoiceCommentController.
    // The payment flows forget the payments of the invoice left.
    m_registry.get<ClientController>().reset();
    m_registry.get<FocusController>().reset();
    m_registry.get<TableController>().reset();
    m_registry.get<ImmediatePaymentFlow>().reset();
    m_registry.get<DelayedPaymentFlow>().reset();
    m_registry.get<PaymentController>().reset();
    m_registry.get<PaymentFocusController>().reset();
    m_registry.get<DetailledPaymentController>().reset();
    m_registry.get<DetailledPaymentFocusController>().reset();
    m_registry.get<InvoiceCommentController>().setComment();
    // Notified last, so this controller's listeners find the controllers above already reset.
    notifyListeners();
}
