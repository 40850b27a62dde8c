#pragma once

#include "components/table_cells/line_cell.h"
#include "core/focus_handle.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

class FocusBinding;
class QKeyEvent;
class QLineEdit;

// An editable cell of the invoice grid: a bold input showing one text of its line, with its
// validation message underneath. Typing writes into the line; the message is recomputed after
// every change of the text, and never blocks the Enter action. The line's focus handle is
// attached to the input while the line is shown. On a frozen line (deleted or delete line) the
// cell shows its text but takes neither focus nor input, and is not validated.
//
// The input is the cell's only widget, a child of the row; the text after it ("€") and the
// message are painted by the row: a label for each in every cell of every row would weigh on
// the grid for texts that never change or are nearly always empty.
class InputTableLine final : public LineCell {
public:
    struct Options {
        Qt::Alignment alignment = Qt::AlignLeft;
        // The line's text this cell shows and edits, and the handle its input carries.
        LineText ArticleLine::*text = nullptr;
        FocusHandle& (ArticleLine::*focus)() = nullptr;
        std::function<void(const ArticleLinePtr&)> onEnter;
        // The other keys pressed in the input of an editable line, with the line and the
        // cell's handle, before the input sees them: Handled keeps them from the input.
        std::function<KeyResult(const ArticleLinePtr&, FocusHandle&, const QKeyEvent&)> onKey;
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

    // `row` paints the cell and holds its input.
    InputTableLine(Options options, QWidget& row);
    ~InputTableLine() override;
    InputTableLine(const InputTableLine&) = delete;
    InputTableLine& operator=(const InputTableLine&) = delete;

    QWidget* widget() override;
    // A line shown anew starts without a message, as a cell built for it would; the same line
    // redrawn with a text changed by the program is validated again.
    void showLine(const ArticleLinePtr& line) override;
    void setArea(const QRect& area) override;
    QRect area() const override { return m_area; }
    // A message wider than the cell goes on under the read-only cells that follow it.
    void setMessageLineEnd(int right) override { m_messageLineEnd = right; }
    // The text after the input and the message.
    void paint(QPainter& painter) const override;
    // The line's text followed by the text after the input.
    QString textOf(const ArticleLine& line) const override;

    QLineEdit* input() const { return m_input; }
    // The validation message on screen, empty when there is none, the font it is drawn in and
    // the line it is drawn on, in the row.
    const QString& message() const { return m_message; }
    const QFont& messageFont() const { return m_messageFont; }
    QRect messageArea() const;

private:
    // Enter, then the cell's other keys; true when the key is used up.
    bool handleKey(const QKeyEvent& event);
    void onTyped(const QString& text);
    void validate();
    void showMessage(const QString& message);
    // The band of the input and the text after it.
    QRect inputRowArea() const;
    // Puts the line's text in the input without writing it back.
    void showText(const QString& text);

    Options m_options;
    QWidget& m_row;
    QLineEdit* m_input;
    QRect m_area;
    int m_messageLineEnd = 0;
    QString m_message;
    QFont m_bold;
    // The width of the text after the input, 0 without one; the font never changes.
    int m_suffixWidth = 0;
    QFont m_messageFont;
    FocusBinding* m_focusBinding;
    std::weak_ptr<ArticleLine> m_line;
    bool m_editable = false;
    bool m_showingText = false;
};
