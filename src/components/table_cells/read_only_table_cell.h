#pragma once

#include "components/table_cells/line_cell.h"

#include <QLabel>

#include <functional>

// A read-only cell of the invoice grid: one value of its line as text, redrawn only when that
// text changes.
class ReadOnlyTableCell : public QLabel, public LineCell {
    Q_OBJECT
public:
    using TextOf = std::function<QString(const ArticleLine&)>;

    ReadOnlyTableCell(TextOf textOf, Qt::Alignment alignment, bool bold, QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void showLine(const ArticleLinePtr& line) override;

private:
    TextOf m_textOf;
};
