#pragma once

#include "components/table_cells/line_cell.h"

#include "ui_kit/shrinking_label.h"

#include <functional>

// A read-only cell of the invoice grid: one value of its line as text, redrawn only when that
// text changes, in a smaller font when the column is too narrow for it.
class ReadOnlyTableCell : public ShrinkingLabel, public LineCell {
    Q_OBJECT
public:
    using TextOf = std::function<QString(const ArticleLine&)>;

    ReadOnlyTableCell(TextOf textOf, Qt::Alignment alignment, bool bold, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void showLine(const ArticleLinePtr& line) override;

private:
    TextOf m_textOf;
};
