#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One entry of the menu bar, as data: an item that runs its action when chosen, or a submenu
// holding further entries. Turned into controls by MenuEntryBuilder.
struct MenuEntry {
    QString label;
    // Absent for a submenu, and for an item that does nothing when chosen.
    std::function<void()> onPressed;
    // Present for a submenu.
    std::optional<std::vector<MenuEntry>> children;
    // Drawn with the selected look (white background).
    bool selected = false;
    // The letter that opens it with Alt, on the bar; null for none.
    QChar key;

    static MenuEntry item(QString label, std::function<void()> onPressed = {}, bool selected = false) {
        return MenuEntry{std::move(label), std::move(onPressed), std::nullopt, selected, {}};
    }
    static MenuEntry submenu(QString label, std::vector<MenuEntry> children) {
        return MenuEntry{std::move(label), {}, std::move(children), false, {}};
    }
    MenuEntry withKey(QChar letter) && {
        key = letter;
        return std::move(*this);
    }
};
