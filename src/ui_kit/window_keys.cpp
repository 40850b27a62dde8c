/*
 * Filters the events of the whole application and passes to the handler the key presses and
 * releases that reach the native window of a visible owner.
 */
#include "ui_kit/window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

class WindowKeyFilter final : public QObject {
public:
    // As a child of the owner, the filter is deleted with it, which also ends the filtering and
    // keeps m_owner from dangling.
    WindowKeyFilter(QWidget& owner, FocusHandle::KeyHandler handler)
        : QObject(&owner), m_owner(owner), m_handler(std::move(handler)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        // The window object sees each key once, however far the key then propagates.
        if (!watched->isWindowType() || !m_owner.isVisible() || watched != m_owner.window()->windowHandle())
            return false;
        // Returning true stops the event here, so the focused widget never receives a handled key;
        // other keys continue as usual.
        return m_handler(static_cast<const QKeyEvent&>(*event)) == KeyResult::Handled;
    }

private:
    QWidget& m_owner;
    FocusHandle::KeyHandler m_handler;
};

} // namespace

void installWindowKeyHandler(QWidget& owner, FocusHandle::KeyHandler handler) {
    new WindowKeyFilter(owner, std::move(handler));
}
