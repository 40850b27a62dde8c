#pragma once

#include "core/observable.h"

#include <optional>

// The main window's two tabs: tab 0 is the invoice entry, tab 1 the orders board. Absent until
// the main window shows its tabs; the navigation operations are reachable only from the main
// window, where they exist. The main window's switcher follows the tab held here.
class CustomTabController final : public Observable {
    Q_OBJECT
public:
    static constexpr int invoiceTab = 0;
    static constexpr int ordersTab = 1;

    using Observable::Observable;

    // The tab shown, or absent while the main window shows no tabs.
    std::optional<int> currentTab() const { return m_currentTab; }

    // The main window shows its tabs, starting on tab 0; does not notify.
    void showTabs() { m_currentTab = invoiceTab; }

    void navigateToInvoice();
    void navigateToOrders();

private:
    void _navigateTo(int tab);

    std::optional<int> m_currentTab;
};
