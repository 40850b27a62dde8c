#pragma once

#include "models/article_line.h"
#include "ui_kit/painted_views.h"

#include <QWidget>

#include <vector>

class ControllerRegistry;
class InvoiceGridRow;
class QScrollArea;
class TableController;
class TableTitleText;

// The invoice grid: the header row pinned at the top and the lines of TableController below it,
// scrolling, in a box at most 80% of the window wide and 70% of it high.
//
// The grid builds no widget per line: it keeps a pool of row widgets, as many as its view can
// show plus one beyond each edge, and hands each the line it must show as the grid scrolls. The
// row holding the keyboard focus keeps its line while it is scrolled out of view. A long
// invoice therefore costs what a short one does, whether the cashier types, confirms, adds a
// line or scrolls. A cell asked to take the focus while its line is out of view scrolls the
// grid to it, and the focus lands once a row shows the line.
//
// To assistive technology the grid is a table of every line of the invoice, in view or not,
// under the column titles.
class ProductList final : public QWidget, public PaintedTable {
    Q_OBJECT
public:
    static constexpr double maxWidthShare = 0.8;
    static constexpr double maxHeightShare = 0.7;

    explicit ProductList(ControllerRegistry& registry, QWidget* parent = nullptr);

    // Brings the grid in step with the table (it also follows the table on its own).
    void refresh();

    // The row showing the line at this position while one does, null otherwise.
    InvoiceGridRow* rowWidget(int rowIndex) const;
    // How many rows show a line.
    int builtRowCount() const;
    QWidget* header() const { return m_header; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    int paintedRowCount() const override;
    int paintedColumnCount() const override;
    QString columnTitle(int column) const override;
    QRect columnTitleRect(int column) const override;
    // Empty while no row of the grid was ever shown: the cells read the lines' texts.
    QString cellText(int row, int column) const override;
    QRect cellRect(int row, int column) const override;
    bool isEditableColumn(int column) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The column widths follow the window's width and the grid's own.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The grid's box and its columns' widths for the window's size and the grid's own width.
    void applySize();
    // The content takes the height of every line, the width of the columns.
    void resizeContent();
    // Whether the lines the rows already show may have changed since they were drawn (the table
    // changed) or not (the grid scrolled or was resized).
    enum class LinesShown { Changed, Unchanged };
    // Gives the rows of the pool the lines in view, moves them into place and parks the rest.
    void layoutRows(LinesShown linesShown);
    InvoiceGridRow* newRow();
    // Position of the line in the table, -1 when it is not there.
    int positionOf(const ArticleLine& line) const;
    void scrollToRow(int rowIndex);

    ControllerRegistry& m_registry;
    TableController& m_table;
    QWidget* m_header;
    std::vector<TableTitleText*> m_headerCells;
    QScrollArea* m_scrollArea;
    QWidget* m_content;
    std::vector<int> m_columnWidths;
    QSize m_windowSize;
    double m_baseWidth = -1;
    std::vector<InvoiceGridRow*> m_pool;
};
