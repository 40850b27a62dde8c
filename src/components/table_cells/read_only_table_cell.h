#pragma once

#include "components/table_cells/line_cell.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <functional>

// A read-only cell of the invoice grid: one value of its line as text, in a smaller font when
// the column is too narrow for it. Painted by its row rather than being a label: a label in each
// read-only cell of every row weighed on the grid's memory and on each of its repaints.
class ReadOnlyTableCell final : public LineCell {
public:
    using TextOf = std::function<QString(const ArticleLine&)>;

    // `row` is the widget that paints the cell.
    ReadOnlyTableCell(TextOf textOf, Qt::Alignment alignment, bool bold, QWidget& row);

    QWidget* widget() override { return nullptr; }
    // Repaints the cell only when its text changes.
    void showLine(const ArticleLinePtr& line) override;
    void setArea(const QRect& area) override;
    QRect area() const override { return m_area; }
    void paint(QPainter& painter) const override;
    QString textOf(const ArticleLine& line) const override { return m_textOf(line); }

    const QString& text() const { return m_text; }
    // The font the text is drawn in, and the width it may take.
    const QFont& shownFont() const { return m_shownFont; }
    int textRoom() const;

private:
    QRect textArea() const;
    // The font the text fits in, found again whenever the text or the cell's width changes
    // rather than at each paint.
    void fitText();

    TextOf m_textOf;
    Qt::Alignment m_alignment;
    QFont m_font; // the row's, in bold for a bold cell
    QFont m_shownFont;
    QWidget& m_row;
    QRect m_area;
    QString m_text;
};
