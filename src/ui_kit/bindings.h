#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class FocusHandle;
class QLineEdit;
class QWidget;
class TextBuffer;

// Keeps an input and a text buffer in step both ways: typing updates the buffer, setting
// the buffer redraws the input. Ends with whichever of the two goes first.
void bindText(TextBuffer& buffer, QLineEdit& input);

// What bindText attaches, kept by widgets that show one record after another (the recycled rows
// of a long list): the buffer can be swapped, or dropped with null. The input shows the new
// buffer's text at once.
class TextBinding final : public QObject {
public:
    TextBinding(QLineEdit& input, TextBuffer* buffer);

    void setBuffer(TextBuffer* buffer);

private:
    QLineEdit& m_input;
    QPointer<TextBuffer> m_buffer;
    QMetaObject::Connection m_bufferConnection;
};

// Attaches a focus handle to a widget: focus requests are carried out (at once when the
// widget is shown, otherwise when it is), hasFocus() follows the focus while it is in the
// widget or inside it, and key presses that reach the widget go to the handle's key handler
// first. Auto-repeated presses and releases reach the handler as well; it decides.
// A QLineEdit that takes the focus on a request (a program move: Enter, arrows, a dialog
// handing it back) selects its whole text, so that typing replaces it; a click still puts the
// caret where it lands.
void bindFocus(FocusHandle& handle, QWidget& widget);

// Runs `handler` after each change the user typed into `input`, once the change is complete
// and a buffer bound with bindText holds it (QLineEdit::textEdited comes before textChanged, so
// a buffer rewritten from textEdited would be overwritten by the typed text). Text set by the
// program does not run it. Call after bindText.
void onUserEdit(QLineEdit& input, std::function<void(const QString&)> handler);

// What bindFocus attaches, kept by widgets that show one record after another (the recycled
// rows of the invoice grid): the handle can be swapped, or dropped with null.
class FocusBinding final : public QObject {
public:
    FocusBinding(QWidget& widget, FocusHandle* handle);
    ~FocusBinding() override;

    void setHandle(FocusHandle* handle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyPendingRequest();

    QPointer<FocusHandle> m_handle;
    QWidget* m_widget;
    QList<QMetaObject::Connection> m_handleConnections;
};
