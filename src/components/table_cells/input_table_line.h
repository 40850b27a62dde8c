#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class FocusHandle;
class QLabel;
class QLineEdit;
class TextBuffer;

// An editable cell of the invoice grid: a bold input bound to a line's text buffer and focus
// handle, with its validation message underneath. The message is recomputed after every change
// of the text and never blocks the Enter action. A disabled cell (frozen rows) shows its text
// but takes neither focus nor input, and is not validated.
class InputTableLine : public QWidget {
    Q_OBJECT
public:
    struct Options {
        Qt::Alignment alignment = Qt::AlignLeft;
        bool enabled = true;
        FocusHandle* focus = nullptr;
        TextBuffer* buffer = nullptr;
        std::function<void()> onEnter;
        // Only the characters 0 to 9 can be typed or pasted in.
        bool digitsOnly = false;
        // The message to show for a text, empty when the text is valid.
        std::function<QString(const QString&)> validate;
        // Input decoration: text shown after the input ("€" for the unit price).
        QString suffix;
    };

    // Height of a cell: the input and the line kept for its message, so that a message never
    // changes the height of a row.
    static constexpr int cellHeight = 50;

    InputTableLine(const Options& options, QWidget* parent = nullptr);

    QLineEdit* input() const { return m_input; }
    // The validation message on screen, empty when there is none.
    QString message() const;

private:
    void validate(const QString& text);

    QLineEdit* m_input;
    QLabel* m_message;
    std::function<QString(const QString&)> m_validate;
};
