#pragma once

#include "models/menu_entry.h"

#include <QFrame>
#include <QList>

#include <vector>

class ControllerRegistry;
class CustomTabController;
class DialogController;
class MenuBarKeys;
class QToolButton;

// The main window's menu bar: the day's documents on the left, the two tabs on the right edge
// with the active one drawn selected. Rebuilt from its entries whenever the tab changes. Its
// keys (F10, Alt with a letter) are MenuBarKeys'.
class MyMenuBar final : public QFrame {
    Q_OBJECT
public:
    MyMenuBar(ControllerRegistry& registry, DialogController& dialogs, QWidget* parent = nullptr);

    // The bar's buttons as it stands, left to right.
    QList<QToolButton*> entryButtons() const;
    QToolButton* entryButton(const QString& label) const;
    // The entries the buttons stand for, in the same order.
    const std::vector<MenuEntry>& entries() const { return m_shown; }
    MenuBarKeys& keys() const { return *m_keys; }

private:
    std::vector<MenuEntry> _getMenus();
    std::vector<MenuEntry> _getNavigations();
    void _build();

    CustomTabController& m_tabs;
    DialogController& m_dialogs;
    QWidget* m_entries = nullptr;
    std::vector<MenuEntry> m_shown;
    MenuBarKeys* m_keys;
};
