#include "controllers/app_controller.h"

#include "controllers/table_controller.h"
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
    // A new invoice resets, in this order: ClientController, FocusController, TableController,
    // PaymentController, PaymentFocusController, DetailledPaymentController,
    // DetailledPaymentFocusController, then empties the comment of InvoiceCommentController.
    // Each reset joins this list, in that order, as its controller comes into the program.
    m_registry.get<TableController>().reset();
    notifyListeners();
}
