#include "ui_kit/bindings.h"

#include "core/focus_handle.h"
#include "core/text_buffer.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// An input nobody is typing in shows the start of its text, like a printed form: QLineEdit
// otherwise scrolls to the end of a text set by the program, and a long name or a date in a
// narrow input shows only its end ("/12/2026").
void setShownText(QLineEdit& input, const QString& text) {
    input.setText(text);
    if (!input.hasFocus())
        input.setCursorPosition(0);
}

} // namespace

void bindText(TextBuffer& buffer, QLineEdit& input) { new TextBinding(input, &buffer); }

TextBinding::TextBinding(QLineEdit& input, TextBuffer* buffer) : QObject(&input), m_input(input) {
    connect(&input, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_buffer)
            m_buffer->setText(text);
    });
    setBuffer(buffer);
}

void TextBinding::setBuffer(TextBuffer* buffer) {
    if (buffer == m_buffer)
        return;
    disconnect(m_bufferConnection);
    // The new buffer is in place before the input shows its text, which the input then hands
    // back to it unchanged.
    m_buffer = buffer;
    if (!buffer)
        return;
    m_bufferConnection = connect(buffer, &TextBuffer::textChanged, this, [this](const QString& text) {
        if (m_input.text() != text)
            setShownText(m_input, text);
    });
    setShownText(m_input, buffer->text());
}

void onUserEdit(QLineEdit& input, std::function<void(const QString&)> handler) {
    auto typed = std::make_shared<bool>(false);
    QObject::connect(&input, &QLineEdit::textEdited, &input, [typed] { *typed = true; });
    QObject::connect(&input, &QLineEdit::textChanged, &input, [typed, handler = std::move(handler)](const QString& text) {
        if (!*typed)
            return;
        *typed = false;
        handler(text);
    });
}

namespace {

bool containsFocus(const QWidget& widget) {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == &widget || widget.isAncestorOf(focused));
}

} // namespace

void bindFocus(FocusHandle& handle, QWidget& widget) { new FocusBinding(widget, &handle); }

FocusBinding::FocusBinding(QWidget& widget, FocusHandle* handle) : QObject(&widget), m_widget(&widget) {
    widget.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // The handle may go before the widget (its owner is destroyed first).
        if (m_handle)
            m_handle->setHasFocus(containsFocus(*m_widget));
    });
    setHandle(handle);
}

FocusBinding::~FocusBinding() {
    if (m_handle)
        m_handle->setHasFocus(false);
}

void FocusBinding::setHandle(FocusHandle* handle) {
    if (handle == m_handle)
        return;
    for (const QMetaObject::Connection& connection : m_handleConnections)
        disconnect(connection);
    m_handleConnections.clear();
    if (m_handle)
        m_handle->setHasFocus(false);
    m_handle = handle;
    if (!handle)
        return;
    m_handleConnections << connect(handle, &FocusHandle::focusRequested, this, &FocusBinding::applyPendingRequest)
                        << connect(handle, &FocusHandle::unfocusRequested, this, [this] {
                               if (containsFocus(*m_widget))
                                   m_widget->clearFocus();
                           });
    handle->setHasFocus(containsFocus(*m_widget));
    applyPendingRequest();
}

bool FocusBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget || !m_handle)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        applyPendingRequest();
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return m_handle->handleKey(static_cast<const QKeyEvent&>(*event)) == KeyResult::Handled;
    default:
        return false;
    }
}

void FocusBinding::applyPendingRequest() {
    if (!m_handle || !m_handle->isFocusPending() || !m_widget->isVisible())
        return;
    m_handle->clearPendingFocus();
    const bool alreadyFocused = containsFocus(*m_widget);
    m_widget->activateWindow();
    m_widget->setFocus(Qt::OtherFocusReason);
    // Focus given by the keyboard (Enter, arrows, a program's move) selects the whole text,
    // so typing replaces it, as in any grid; a click still puts the caret where clicked.
    if (auto* input = qobject_cast<QLineEdit*>(m_widget); input && !alreadyFocused)
        input->selectAll();
    m_handle->setHasFocus(containsFocus(*m_widget));
}
