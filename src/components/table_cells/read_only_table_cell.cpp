#include "components/table_cells/read_only_table_cell.h"

#include "components/table_cells/input_table_line.h"

ReadOnlyTableCell::ReadOnlyTableCell(TextOf textOf, Qt::Alignment alignment, bool bold, QWidget* parent)
    : ShrinkingLabel(parent), m_textOf(std::move(textOf)) {
    setFixedHeight(InputTableLine::cellHeight);
    setTextFormat(Qt::PlainText);
    // Level with the text of the inputs, above the line their messages use.
    setAlignment(alignment | Qt::AlignTop);
    setContentsMargins(6, 10, 6, 0);
    if (bold) {
        QFont boldFont = font();
        boldFont.setBold(true);
        setFont(boldFont);
    }
}

void ReadOnlyTableCell::showLine(const ArticleLinePtr& line) {
    const QString shown = line ? m_textOf(*line) : QString();
    if (shown != text())
        setText(shown);
}
