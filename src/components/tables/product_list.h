#pragma once

#include "controllers/table_controller.h"

#include <QPointer>
#include <QWidget>

#include <unordered_map>
#include <vector>

class ControllerRegistry;
class InvoiceGridRow;
class InvoiceGridRowWidget;
class QScrollArea;

// The invoice grid: the header row pinned at the top and the rows of TableController below it,
// scrolling, in a box at most 80% of the window wide and 70% of it high.
//
// Only the rows on screen have widgets: a row's widget is built when it scrolls into view and
// dropped when it leaves, except the row that holds the focus. A long invoice therefore costs
// what a short one does, whether the cashier types, confirms or adds a line. A cell asked to
// take the focus while its row is off screen scrolls the grid to it, and the focus lands once
// the row is built.
class ProductList : public QWidget {
    Q_OBJECT
public:
    static constexpr double maxWidthShare = 0.8;
    static constexpr double maxHeightShare = 0.7;

    explicit ProductList(ControllerRegistry& registry, QWidget* parent = nullptr);

    // Brings the grid in step with the table (it also follows the table on its own).
    void refresh();

    // The widget of the row at this position while it is built, null otherwise.
    InvoiceGridRowWidget* rowWidget(int rowIndex) const;
    int builtRowCount() const { return int(m_shown.size()); }
    QWidget* header() const { return m_header; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The column widths follow the window's width.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct ShownRow {
        GridRowPtr row; // kept so that the row outlives its widget
        QPointer<InvoiceGridRowWidget> widget;
        unsigned pass = 0;
    };

    // Follows the focus requests of the rows not followed yet.
    void followNewRows();
    void rebuildHeaderIfChanged();
    void applyWindowSize();
    // Builds the rows in view, moves them into place and drops the others.
    void layoutRows();
    void scrollToRow(int rowIndex);

    TableController& m_table;
    QWidget* m_header;
    QScrollArea* m_scrollArea;
    QWidget* m_content;
    std::vector<GridHeaderCellPtr> m_headerShown;
    std::vector<int> m_columnWidths;
    int m_windowWidth = -1;
    int m_windowHeight = -1;
    std::unordered_map<const GridRow*, ShownRow> m_shown;
    unsigned m_pass = 0;
};
