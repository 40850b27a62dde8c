#pragma once

#include <QWidget>

class ControllerRegistry;
class CustomScaffold;
class DialogController;
class QStackedWidget;

// The main window's screen, shown once the day's cash register is open: the frame around the
// two tabs, invoice entry (0) and orders board (1, built when first shown). Created once per
// run; it hands itself to the dialog controller as the main window, shows the tab
// CustomTabController holds and starts loading the VAT table.
class HomePage : public QWidget {
    Q_OBJECT
public:
    HomePage(ControllerRegistry& registry, DialogController& dialogs, QWidget* parent = nullptr);

    CustomScaffold* scaffold() const { return m_scaffold; }
    // The two tab bodies, one shown at a time; the orders board is there once first shown.
    QStackedWidget* tabSwitcher() const { return m_tabSwitcher; }

    // A full screen stacked over the main window (the detailed payment) until popPage; the
    // main window's keys stay quiet meanwhile.
    void pushPage(QWidget* page);
    void popPage(QWidget* page);
    // The page on top, or the main window's frame.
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
    QStackedWidget* m_pages = nullptr;
};
