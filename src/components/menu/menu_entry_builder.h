#pragma once

#include "models/menu_entry.h"

#include <vector>

class QBoxLayout;
class QMenu;
class QToolButton;
class QWidget;

// Turns menu entries into controls, recursively: on the bar each entry is a button (a
// submenu's button pops its menu up); inside a menu an entry is an action or a nested menu.
namespace MenuEntryBuilder {

// Bar level: one button per entry, appended to `row` in order.
void build(const std::vector<MenuEntry>& entries, QBoxLayout& row, QWidget& parent);
QToolButton* buildSelection(const MenuEntry& entry, QWidget& parent);

// Menu level: one action or nested menu per entry, appended to `menu` in order.
void build(const std::vector<MenuEntry>& entries, QMenu& menu);
void buildSelection(const MenuEntry& entry, QMenu& menu);

} // namespace MenuEntryBuilder
