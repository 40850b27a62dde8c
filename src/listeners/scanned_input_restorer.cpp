/*
 * Takes a snapshot of the focused editable input's text and cursor before a run of keys types into
 * it, and writes both back when the run proves to be a code. Read-only inputs and other widgets
 * are never remembered. Each restore ends by dropping the snapshot, so a second restore without a
 * new key press does nothing.
 */
#include "listeners/scanned_input_restorer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

QLineEdit* asLineEdit(QWidget* widget) {
    auto* input = qobject_cast<QLineEdit*>(widget);
    return input && !input->isReadOnly() ? input : nullptr;
}

QPlainTextEdit* asPlainTextEdit(QWidget* widget) {
    auto* input = qobject_cast<QPlainTextEdit*>(widget);
    return input && !input->isReadOnly() ? input : nullptr;
}

} // namespace

void ScannedInputRestorer::beforeKeyPress(bool codeStarts) {
    QWidget* focused = QApplication::focusWidget();
    // Later keys of the run must not refresh the snapshot: the text would by then hold the code's
    // first characters.
    if (!codeStarts && focused == m_input)
        return;
    forget();
    if (QLineEdit* input = asLineEdit(focused)) {
        m_input = input;
        m_text = input->text();
        m_cursorPosition = input->cursorPosition();
    } else if (QPlainTextEdit* input = asPlainTextEdit(focused)) {
        m_input = input;
        m_text = input->toPlainText();
        m_cursorPosition = input->textCursor().position();
    }
}

void ScannedInputRestorer::restoreFocusedInput() {
    // The QPointer is null once the widget is destroyed, so neither cast matches.
    if (QLineEdit* input = asLineEdit(m_input)) {
        if (input->text() != m_text)
            input->setText(m_text);
        input->setCursorPosition(m_cursorPosition);
    } else if (QPlainTextEdit* input = asPlainTextEdit(m_input)) {
        if (input->toPlainText() != m_text)
            input->setPlainText(m_text);
        QTextCursor cursor = input->textCursor();
        cursor.setPosition(std::min(m_cursorPosition, int(m_text.size())));
        input->setTextCursor(cursor);
    }
    forget();
}

void ScannedInputRestorer::forget() {
    m_input = nullptr;
    m_text.clear();
    m_cursorPosition = 0;
}
