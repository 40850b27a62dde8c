/*
 * Moves the held tab on request and notifies listeners, asserting first that the tabs were shown.
 */
#include "controllers/custom_tab_controller.h"

void CustomTabController::navigateToInvoice() {
    _navigateTo(invoiceTab);
}

void CustomTabController::navigateToOrders() {
    _navigateTo(ordersTab);
}

void CustomTabController::_navigateTo(int tab) {
    Q_ASSERT(m_currentTab);
    m_currentTab = tab;
    notifyListeners();
}
