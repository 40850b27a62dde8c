#include "components/table_cells/read_only_table_cell.h"

#include "components/table_cells/input_table_line.h"
#include "core/observable.h"

ReadOnlyTableCell::ReadOnlyTableCell(Observable& source, std::function<QString()> text, Qt::Alignment alignment,
                                     bool bold, QWidget* parent)
    : QLabel(parent) {
    setFixedHeight(InputTableLine::cellHeight);
    // Level with the text of the inputs, above the line their messages use.
    setAlignment(alignment | Qt::AlignTop);
    setContentsMargins(6, 10, 6, 0);
    if (bold) {
        QFont boldFont = font();
        boldFont.setBold(true);
        setFont(boldFont);
    }
    setText(text());
    connect(&source, &Observable::changed, this, [this, text = std::move(text)] { setText(text()); });
}
