#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

enum class KeyResult { Ignored, Handled };

// Hears the focus requests of the handles it is set on, without a signal connection each: every
// line of the invoice makes handles as it is shown, and a connection costs more than a line's
// values.
class FocusRequestListener {
public:
    virtual void focusRequested() = 0;

protected:
    ~FocusRequestListener() = default;
};

// Something that can take keyboard focus, be asked to take it, and carry a key handler.
// Widget-free: a widget is attached to it by bindFocus() (ui_kit/bindings.h), which carries
// out the requests and reports focus changes back.
class FocusHandle final : public QObject {
    Q_OBJECT
public:
    using KeyHandler = std::function<KeyResult(const QKeyEvent&)>;

    using QObject::QObject;

    // Applied at once when a shown widget is bound, otherwise as soon as one is. The listener
    // hears of it before the signal.
    void requestFocus() {
        m_focusPending = true;
        if (m_requestListener)
            m_requestListener->focusRequested();
        Q_EMIT focusRequested();
    }
    // The listener must outlive the handle.
    void setRequestListener(FocusRequestListener* listener) { m_requestListener = listener; }
    void unfocus() {
        m_focusPending = false;
        Q_EMIT unfocusRequested();
    }
    bool hasFocus() const { return m_hasFocus; }

    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    KeyResult handleKey(const QKeyEvent& event) const {
        return m_keyHandler ? m_keyHandler(event) : KeyResult::Ignored;
    }

    // For the widget binding only.
    bool isFocusPending() const { return m_focusPending; }
    void clearPendingFocus() { m_focusPending = false; }
    void setHasFocus(bool focused) {
        if (focused)
            m_focusPending = false;
        if (focused == m_hasFocus)
            return;
        m_hasFocus = focused;
        Q_EMIT focusChanged(focused);
    }

Q_SIGNALS:
    void focusRequested();
    void unfocusRequested();
    void focusChanged(bool hasFocus);

private:
    KeyHandler m_keyHandler;
    FocusRequestListener* m_requestListener = nullptr;
    bool m_hasFocus = false;
    bool m_focusPending = false;
};
