/*
 * Lays items out in rows that wrap at the available width, each row pushed to the right. arrange()
 * does the work for both questions Qt asks: heightForWidth runs it without moving anything,
 * setGeometry runs it to place the items, so the height announced and the height used follow the
 * same rules. The layout owns its items until takeAt hands one out.
 */
#include "ui_kit/flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout() {
    // takeAt passes ownership to the caller and returns null once the list is empty, which ends
    // the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// A height of 0 will do, since arrange() reads only the position and width of the rectangle.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
    QSize size;
    // Rows can break between any two items, so the layout needs no more width than its widest
    // item.
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row when there is room for it.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    // A negative spacing would make the items overlap.
    const int gap = std::max(0, spacing());
    // Rows of items, filled left to right, each then pushed against the right edge.
    QList<QList<QLayoutItem*>> rows(1);
    int rowWidth = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int itemWidth = item->sizeHint().width();
        // The first item of a row is taken however wide it is, so no row is left empty before a
        // break. With a gap of 10 and an area of 130, items of 60, 50 and 40 wrap after the
        // second: 60 + 10 + 50 = 120 fits, 120 + 10 + 40 = 170 does not.
        if (!rows.last().isEmpty() && rowWidth + gap + itemWidth > area.width()) {
            rows.append(QList<QLayoutItem*>());
            rowWidth = 0;
        }
        rowWidth += (rows.last().isEmpty() ? 0 : gap) + itemWidth;
        rows.last().append(item);
    }
    int y = area.top();
    int used = 0;
    for (const QList<QLayoutItem*>& row : rows) {
        if (row.isEmpty())
            continue;
        if (y > area.top())
            y += gap;
        // Starting at minus one gap cancels the gap that the loop adds before the first item.
        int width = -gap;
        int height = 0;
        for (const QLayoutItem* item : row) {
            width += gap + item->sizeHint().width();
            height = std::max(height, item->sizeHint().height());
        }
        if (apply) {
            // In the example above the rows start 10 and 90 pixels in; a row wider than the area
            // starts at its left edge.
            int x = area.left() + std::max(0, area.width() - width);
            for (QLayoutItem* item : row) {
                // Never wider than the area, so a lone item too wide for it is shrunk, not cut.
                const int itemWidth = std::min(item->sizeHint().width(), area.width());
                // Each item gets the height of its whole row, the tallest hint in it.
                item->setGeometry(QRect(x, y, itemWidth, height));
                x += itemWidth + gap;
            }
        }
        y += height;
        // Measured before the next row adds its gap, so no gap is counted after the last row;
        // without visible items only the margins remain.
        used = y - area.top();
    }
    const QMargins margins = contentsMargins();
    return used + margins.top() + margins.bottom();
}
