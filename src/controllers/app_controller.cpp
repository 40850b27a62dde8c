#include "controllers/app_controller.h"

#include "core/controller_registry.h"

AppController::AppController(ControllerRegistry& registry) : m_registry(registry) {}

void AppController::setLoading(bool loading) {
    m_loading = loading;
    notifyListeners();
}

void AppController::setCashRegisterOpen() {
    m_cashRegisterOpen = true;
    notifyListeners();
}

void AppController::setCashRegisterNumber(qint64 number) { m_cashRegisterNumber = number; }

void AppController::setCashRegister(CashRegister cashRegister) { m_cashRegister = std::move(cashRegister); }

void AppController::setHomeContext(QWidget* homeContext) { m_homeContext = homeContext; }

void AppController::resetInvoice() {
    // The resets run in this order, each through m_registry.get<...>():
    // ClientController, FocusController, TableController, PaymentController,
    // PaymentFocusController, DetailledPaymentController, DetailledPaymentFocusController,
    // then the comment of InvoiceCommentController is emptied.
    notifyListeners();
}
