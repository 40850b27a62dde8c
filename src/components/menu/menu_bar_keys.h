#pragma once

#include "core/focus_handle.h"

#include <QObject>
#include <QPointer>

class MyMenuBar;
class QKeyEvent;
class QMenu;
class QWidget;

// The menu bar by keyboard, as in any desktop program. F10 takes the keyboard to the first
// entry (F10 again gives it back); Alt with an entry's letter opens that entry: its menu, its
// action, or the focus on it when it has neither. On the bar Left and Right (or Tab) move
// between the entries, Down, Enter and Space open the focused one. In an open menu Up and Down
// move (the menu's own keys) and Left and Right go on to the neighbouring entry. Escape, on the
// bar or in a menu, gives the keyboard back where it was before, as does choosing an action.
//
// It sees the main window's keys before the focused widget, so that Alt with a letter is never
// typed into an input as well.
class MenuBarKeys final : public QObject {
public:
    explicit MenuBarKeys(MyMenuBar& bar);

    KeyResult handleKey(const QKeyEvent& event);

protected:
    // The keys of a menu opened from the bar, which has the keyboard while it is open.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bar entry that has the focus; -1 when the keyboard is elsewhere.
    int _focusedEntry() const;
    int _entryOfLetter(int key) const;
    void _enter(int entry);
    void _leave();
    void _move(int step);
    void _open(int entry);
    void _popUp(QMenu& menu, const QWidget& below);

    MyMenuBar& m_bar;
    // Where the keyboard was before it came to the bar.
    QPointer<QWidget> m_returnTo;
};
