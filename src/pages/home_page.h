#pragma once

#include <QWidget>

class ControllerRegistry;
class CustomScaffold;
class DialogController;
class PageStack;
class QStackedWidget;

// The main window's screen, shown once the day's cash register is open: the frame around the
// two tabs, invoice entry (0) and orders board (1, built when first shown). Created once per
// run; it hands itself to the dialog controller as the main window, with the stack its full
// screens go on, shows the tab CustomTabController holds and starts loading the VAT table.
class HomePage final : public QWidget {
    Q_OBJECT
public:
    HomePage(ControllerRegistry& registry, DialogController& dialogs, QWidget* parent = nullptr);

    CustomScaffold* scaffold() const { return m_scaffold; }
    // The two tab bodies, one shown at a time; the orders board is there once first shown.
    QStackedWidget* tabSwitcher() const { return m_tabSwitcher; }

    // The full screen on top (the detailed payment, during which the main window's keys stay
    // quiet), or the main window's frame.
    QWidget* currentPage() const;

private:
    void showTab(int tab);
    // The two tab bodies, in tab order.
    QWidget* createInvoiceEntryTab();
    QWidget* createOrdersTab();

    ControllerRegistry& m_registry;
    DialogController& m_dialogs;
    QStackedWidget* m_tabSwitcher = nullptr;
    CustomScaffold* m_scaffold = nullptr;
    PageStack* m_pages = nullptr;
};
