#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

// What a widget paints instead of holding widgets for it, told to assistive technology. A
// widget that paints rows of texts and buttons implements PaintedRows, the invoice grid
// PaintedTable; AccessibleViews::install() makes Qt read them through these. They are asked
// only while an assistive technology reads the screen, so they build their answers then,
// from what the widget holds, and keep nothing.

// A text or a button drawn in a row.
struct PaintedItem {
    QAccessible::Role role = QAccessible::StaticText;
    QString name;
    // In the coordinates of the widget that paints it.
    QRect rect;
    // A button's action; empty for a text.
    std::function<void()> press = nullptr;
};

// A row of a painted list (a row of the totals, an invoice of a list): read whole by its name,
// its texts and buttons one by one as its children.
struct PaintedRow {
    QAccessible::Role role = QAccessible::ListItem;
    // The row the keys act on, in a list that has the keyboard focus.
    bool focused = false;
    QString name;
    QRect rect;
    std::vector<PaintedItem> items;
};

class PaintedRows {
public:
    virtual ~PaintedRows() = default;
    // The role of the whole: a list unless said otherwise.
    virtual QAccessible::Role paintedRole() const { return QAccessible::List; }
    virtual int paintedRowCount() const = 0;
    // `index` is below paintedRowCount().
    virtual PaintedRow paintedRow(int index) const = 0;
};

// A painted grid of texts under a header row of column titles. Rectangles are in the
// coordinates of the widget that paints the table.
class PaintedTable {
public:
    virtual ~PaintedTable() = default;
    virtual int paintedRowCount() const = 0;
    virtual int paintedColumnCount() const = 0;
    virtual QString columnTitle(int column) const = 0;
    virtual QRect columnTitleRect(int column) const = 0;
    virtual QString cellText(int row, int column) const = 0;
    virtual QRect cellRect(int row, int column) const = 0;
    // Whether the cashier types in the column's cells.
    virtual bool isEditableColumn(int column) const = 0;
};
