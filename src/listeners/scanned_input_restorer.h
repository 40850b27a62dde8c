#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// Keeps the text an input had before a scanned code started typing into it, and puts it back
// once the code is complete, so the scanner's characters never stay in a cell or field.
// Knows single-line and multi-line text inputs; other widgets are left alone.
class ScannedInputRestorer final {
public:
    // Called before a listened key press reaches the focused widget. Takes a new snapshot of
    // the focused input when a code starts, or when the focus is in another input than the
    // one remembered.
    void beforeKeyPress(bool codeStarts);
    // Puts the remembered text (and cursor) back into the remembered input, which is the one
    // the last key press went to, when it still exists.
    void restoreFocusedInput();
    void forget();

private:
    QPointer<QWidget> m_input;
    QString m_text;
    int m_cursorPosition = 0;
};
