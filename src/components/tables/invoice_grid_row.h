#pragma once

#include "controllers/table_controller.h"
#include "models/article_line.h"

#include <QWidget>

#include <functional>
#include <vector>

// One row of the invoice grid as the table stores it: the line it shows and how to build its
// nine cells. The grid builds a row's widget only while the row is on screen (and drops it
// when it scrolls away), so a long invoice costs the same as a short one.
class InvoiceGridRow : public GridRow {
public:
    using CellsBuilder = std::function<std::vector<QWidget*>(QWidget* rowWidget)>;

    InvoiceGridRow(ArticleLinePtr line, CellsBuilder buildCells)
        : m_line(std::move(line)), m_buildCells(std::move(buildCells)) {}

    const ArticleLinePtr& line() const { return m_line; }
    // Deleted lines and delete lines are drawn grey and take no input.
    bool isFrozen() const { return !m_line->isOrdinary(); }

    // Whether the grid already follows the focus requests of this row's cells.
    bool followedByGrid = false;

    QWidget* createWidget(QWidget* parent, const std::vector<int>& columnWidths) const;

private:
    ArticleLinePtr m_line;
    CellsBuilder m_buildCells;
};

// The widget of one row on screen: a background and the nine cells side by side.
class InvoiceGridRowWidget : public QWidget {
    Q_OBJECT
public:
    InvoiceGridRowWidget(bool frozen, QWidget* parent);
    // Lays the cells out from left to right; called once, with cells parented to this widget.
    void setCells(std::vector<QWidget*> cells);
    void setColumnWidths(const std::vector<int>& widths);
    const std::vector<QWidget*>& cells() const { return m_cells; }

private:
    std::vector<QWidget*> m_cells;
};
