/*
 * Sees the application's events through a filter on qApp and turns a plain Enter on a focused,
 * enabled button into a click, consuming the key so that nothing else acts on it.
 */
#include "ui_kit/enter_presses_buttons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

EnterPressesButtons::EnterPressesButtons(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

bool EnterPressesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // The keypad's Enter carries KeypadModifier, so that one is ignored; Enter with Ctrl, Shift or
    // Alt passes through.
    if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
        (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    // Holding the key down clicks once; the repeats are consumed without effect.
    if (!key.isAutoRepeat())
        button->click();
    return true;
}
