/*
 * Builds Qt controls from a tree of menu entries. The bar overload makes tool buttons, and an
 * entry with children hands over to the menu overload, which calls itself for deeper levels.
 */
#include "components/menu/menu_entry_builder.h"

#include "ui_kit/theme.h"

#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace MenuEntryBuilder {

void build(const std::vector<MenuEntry>& entries, QBoxLayout& row, QWidget& parent) {
    for (const MenuEntry& entry : entries)
        row.addWidget(buildSelection(entry, parent));
}

QToolButton* buildSelection(const MenuEntry& entry, QWidget& parent) {
    auto* button = new QToolButton(&parent);
    button->setText(entry.label);
    // A click or Tab leaves the keyboard where the cashier types; F10 and Alt bring it here.
    button->setFocusPolicy(Qt::NoFocus);
    Theme::setLook(*button, Theme::Look::MenuBarEntry);
    button->setProperty("selected", entry.selected);
    if (!entry.key.isNull()) {
        const QString keys = QStringLiteral("Alt+") + entry.key;
        button->setToolTip(keys);
        button->setAccessibleDescription(keys);
    }
    // Children win over onPressed: an entry with both opens its menu and its callback is not
    // connected.
    if (entry.children) {
        // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
        auto* menu = new QMenu(button);
        build(*entry.children, *menu);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    } else if (entry.onPressed) {
        QObject::connect(button, &QToolButton::clicked, button, entry.onPressed);
    }
    return button;
}

void build(const std::vector<MenuEntry>& entries, QMenu& menu) {
    for (const MenuEntry& entry : entries)
        buildSelection(entry, menu);
}

void buildSelection(const MenuEntry& entry, QMenu& menu) {
    // A nested menu returns early, so `selected` and `onPressed` have no effect on it.
    if (entry.children) {
        build(*entry.children, *menu.addMenu(entry.label));
        return;
    }
    QAction* action = menu.addAction(entry.label);
    if (entry.selected) {
        // A menu's items cannot carry their own background; the selected one is checked.
        action->setCheckable(true);
        action->setChecked(true);
    }
    // An entry without a callback still gets its action, which then runs nothing.
    if (entry.onPressed)
        QObject::connect(action, &QAction::triggered, action, entry.onPressed);
}

} // namespace MenuEntryBuilder
