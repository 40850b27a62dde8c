#pragma once

#include "core/observable.h"

#include <QPointer>
#include <QStackedWidget>

#include <optional>

// The main window's two-tab switcher: tab 0 is the invoice entry, tab 1 the orders board.
// Absent until the main window gives it one; the navigation operations are reachable only
// from the main window, where it exists.
class CustomTabController : public Observable {
    Q_OBJECT
public:
    static constexpr int invoiceTab = 0;
    static constexpr int ordersTab = 1;

    using Observable::Observable;

    QStackedWidget* tabController() const { return m_tabController; }
    // The tab shown, or absent without a switcher.
    std::optional<int> currentTab() const;

    // Creates a new switcher owned by `owner`, starting on tab 0; does not notify.
    void setTabController(QWidget* owner);

    void navigateToInvoice();
    void navigateToOrders();

private:
    void _navigateTo(int tab);

    QPointer<QStackedWidget> m_tabController;
};
