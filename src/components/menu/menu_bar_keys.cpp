#include "components/menu/menu_bar_keys.h"

#include "components/menu/my_menu_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

MenuBarKeys::MenuBarKeys(MyMenuBar& bar) : QObject(&bar), m_bar(bar) {}

KeyResult MenuBarKeys::handleKey(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress)
        return KeyResult::Ignored;
    const int key = event.key();
    if (event.modifiers() == Qt::AltModifier && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Alt with a letter is a command, never text, whether an entry has that letter or not.
        if (const int entry = _entryOfLetter(key); entry >= 0 && !event.isAutoRepeat()) {
            _enter(entry);
            _open(entry);
        }
        return KeyResult::Handled;
    }
    if (key == Qt::Key_F10 && event.modifiers() == Qt::NoModifier) {
        if (!event.isAutoRepeat())
            _focusedEntry() < 0 ? _enter(0) : _leave();
        return KeyResult::Handled;
    }
    const int focused = _focusedEntry();
    if (focused < 0)
        return KeyResult::Ignored;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        _move(-1);
        return KeyResult::Handled;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        _move(1);
        return KeyResult::Handled;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event.isAutoRepeat())
            _open(focused);
        return KeyResult::Handled;
    case Qt::Key_Escape:
        _leave();
        return KeyResult::Handled;
    default:
        return KeyResult::Ignored; // the function keys go on to the frame
    }
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (!menu || (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Escape))
        return false;
    menu->close();
    if (key == Qt::Key_Escape) {
        _leave();
        return true;
    }
    _move(key == Qt::Key_Left ? -1 : 1);
    // From one menu to the next, as a desktop menu bar does; an entry without a menu only
    // takes the focus.
    const int entry = _focusedEntry();
    if (entry >= 0 && m_bar.entryButtons().at(entry)->menu())
        _open(entry);
    return true;
}

int MenuBarKeys::_focusedEntry() const {
    auto* focused = qobject_cast<QToolButton*>(QApplication::focusWidget());
    return focused ? int(m_bar.entryButtons().indexOf(focused)) : -1;
}

int MenuBarKeys::_entryOfLetter(int key) const {
    const std::vector<MenuEntry>& entries = m_bar.entries();
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        if (!entries[entry].key.isNull() && entries[entry].key.toUpper().unicode() == key)
            return int(entry);
    }
    return -1;
}

void MenuBarKeys::_enter(int entry) {
    if (_focusedEntry() < 0)
        m_returnTo = QApplication::focusWidget();
    // The entries take no focus from a click or Tab elsewhere; the keyboard brings it to them.
    m_bar.entryButtons().at(entry)->setFocus(Qt::ShortcutFocusReason);
}

void MenuBarKeys::_leave() {
    if (m_returnTo) {
        m_returnTo->setFocus(Qt::OtherFocusReason);
    } else if (_focusedEntry() >= 0) {
        QApplication::focusWidget()->clearFocus();
    }
    m_returnTo = nullptr;
}

void MenuBarKeys::_move(int step) {
    const QList<QToolButton*> buttons = m_bar.entryButtons();
    const int from = _focusedEntry();
    if (from < 0 || buttons.isEmpty())
        return;
    const int count = int(buttons.size());
    buttons.at((from + step + count) % count)->setFocus(Qt::ShortcutFocusReason);
}

void MenuBarKeys::_open(int entry) {
    QToolButton* button = m_bar.entryButtons().at(entry);
    if (QMenu* menu = button->menu()) {
        _popUp(*menu, *button);
        return;
    }
    if (!m_bar.entries().at(std::size_t(entry)).onPressed)
        return; // nothing to run: the entry keeps the focus
    _leave();
    button->click();
}

void MenuBarKeys::_popUp(QMenu& menu, const QWidget& below) {
    menu.installEventFilter(this); // once: installing again only moves it first
    // Choosing an action gives the keyboard back to where it was, in the window under what the
    // action opens.
    connect(&menu, &QMenu::triggered, this, &MenuBarKeys::_leave, Qt::UniqueConnection);
    // Not QToolButton::showMenu(), which waits in a loop of its own until the menu closes.
    menu.popup(below.mapToGlobal(QPoint(0, below.height())));
    if (!menu.actions().isEmpty())
        menu.setActiveAction(menu.actions().front());
}
