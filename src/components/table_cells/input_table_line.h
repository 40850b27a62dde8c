#pragma once

#include "components/table_cells/line_cell.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class FocusBinding;
class FocusHandle;
class QLineEdit;

// An editable cell of the invoice grid: a bold input showing one text of its line, with its
// validation message underneath. Typing writes into the line; the message is recomputed after
// every change of the text, and never blocks the Enter action. The line's focus handle is
// attached to the input while the line is shown. On a frozen line (deleted or delete line) the
// cell shows its text but takes neither focus nor input, and is not validated.
class InputTableLine : public QWidget, public LineCell {
    Q_OBJECT
public:
    struct Options {
        Qt::Alignment alignment = Qt::AlignLeft;
        // The line's text this cell shows and edits, and the handle its input carries.
        LineText ArticleLine::*text = nullptr;
        FocusHandle ArticleLine::*focus = nullptr;
        std::function<void(const ArticleLinePtr&)> onEnter;
        // Only the characters 0 to 9 can be typed or pasted in.
        bool digitsOnly = false;
        // The message to show for the line's text, empty when the text is valid; it may
        // correct the text (a quantity from 9999 on becomes 9999).
        std::function<QString(LineText&)> validate;
        // Input decoration: text shown after the input ("€" for the unit price).
        QString suffix;
    };

    // Height of a cell: the input and the line kept for its message, so that a message never
    // changes the height of a row.
    static constexpr int cellHeight = 50;

    explicit InputTableLine(Options options, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    QRect area() const override { return geometry(); }
    // A line shown anew starts without a message, as a cell built for it would; the same line
    // redrawn with a text changed by the program is validated again.
    void showLine(const ArticleLinePtr& line) override;

    QLineEdit* input() const { return m_input; }
    // The validation message on screen, empty when there is none.
    const QString& message() const { return m_message; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onTyped(const QString& text);
    void validate();
    void showMessage(const QString& message);
    // The line kept under the input for the message.
    QRect messageArea() const;
    // Puts the line's text in the input without writing it back.
    void showText(const QString& text);

    Options m_options;
    QLineEdit* m_input;
    QString m_message;
    QFont m_messageFont;
    FocusBinding* m_focusBinding;
    std::weak_ptr<ArticleLine> m_line;
    bool m_editable = false;
    bool m_showingText = false;
};
