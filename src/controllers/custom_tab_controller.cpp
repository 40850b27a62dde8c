#include "controllers/custom_tab_controller.h"

std::optional<int> CustomTabController::currentTab() const {
    if (!m_tabController)
        return std::nullopt;
    return m_tabController->currentIndex();
}

void CustomTabController::setTabController(QWidget* owner) {
    m_tabController = new QStackedWidget(owner);
    m_tabController->setObjectName(QStringLiteral("tabController"));
}

void CustomTabController::navigateToInvoice() { _navigateTo(invoiceTab); }

void CustomTabController::navigateToOrders() { _navigateTo(ordersTab); }

void CustomTabController::_navigateTo(int tab) {
    Q_ASSERT(m_tabController);
    m_tabController->setCurrentIndex(tab);
    notifyListeners();
}
