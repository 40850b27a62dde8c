#pragma once

#include "models/article_line.h"

#include <QWidget>
#include <vector>

class LineCell;

// One row of the invoice grid on screen: a background and the nine cells side by side, painted
// by the row around the inputs of the editable ones. The grid keeps a few of these,
// enough to fill its view, and gives each the line it has to show as the grid scrolls; a row
// without a line is parked out of sight.
class InvoiceGridRow final : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceGridRow(QWidget* parent);
    ~InvoiceGridRow() override;
    // The cells from left to right, each holding its widget if it has one; called once. The row
    // owns them.
    void setCells(std::vector<LineCell*> cells);
    // The cells' widths, from left to right; the row is as wide as they are together.
    void setColumnWidths(const std::vector<int>& widths);
    const std::vector<LineCell*>& cells() const { return m_cells; }

    // Shows `line` (null: none), or redraws the line shown. Deleted lines and delete lines are
    // drawn grey.
    void showLine(const ArticleLinePtr& line);
    const ArticleLinePtr& line() const { return m_line; }
    // True while the keyboard focus is in one of the row's cells.
    bool holdsFocus() const;

protected:
    // The cells, around their widgets.
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<LineCell*> m_cells;
    ArticleLinePtr m_line;
};
