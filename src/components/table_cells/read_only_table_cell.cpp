/*
 * Keeps the text, the area and the fitted font up to date as they change, so that painting only
 * draws what is stored. A new text or a new area refits the font; only a new text asks the row to
 * repaint.
 */
#include "components/table_cells/read_only_table_cell.h"

#include "ui_kit/shrinking_label.h"

#include <QPainter>

namespace {

// Level with the text of the inputs, above the line their messages use.
constexpr QMargins textMargins(6, 10, 6, 0);

} // namespace

ReadOnlyTableCell::ReadOnlyTableCell(TextOf textOf, Qt::Alignment alignment, bool bold, QWidget& row)
    : m_textOf(std::move(textOf)), m_alignment(alignment | Qt::AlignTop), m_font(row.font()), m_row(row) {
    m_font.setBold(bold);
    m_shownFont = m_font;
}

void ReadOnlyTableCell::showLine(const ArticleLinePtr& line) {
    QString shown = line ? m_textOf(*line) : QString();
    // A null line counts as an empty text, so a blank cell given no line is not repainted.
    if (shown == m_text)
        return;
    m_text = std::move(shown);
    fitText();
    m_row.update(m_area);
}

void ReadOnlyTableCell::setArea(const QRect& area) {
    m_area = area;
    fitText();
}

void ReadOnlyTableCell::fitText() { m_shownFont = ShrinkingLabel::fittedFont(m_font, m_text, textRoom()); }

QRect ReadOnlyTableCell::textArea() const { return m_area.marginsRemoved(textMargins); }

// A cell 100 wide leaves 88 for the text.
int ReadOnlyTableCell::textRoom() const { return textArea().width(); }

void ReadOnlyTableCell::paint(QPainter& painter) const {
    if (m_text.isEmpty())
        return;
    painter.setFont(m_shownFont);
    painter.setPen(m_row.palette().color(QPalette::WindowText));
    painter.drawText(textArea(), int(m_alignment), m_text);
}
