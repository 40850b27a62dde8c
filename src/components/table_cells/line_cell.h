#pragma once

#include "models/article_line.h"

#include <QWidget>

class QPainter;

// A cell of the invoice grid. The grid's rows are recycled as the grid scrolls, so a cell shows
// whichever line its row is given, and is told again when that line may have changed. An
// editable cell is a widget of its row; a read-only one is painted by its row.
class LineCell {
public:
    virtual ~LineCell() = default;

    // The cell's widget, null for a cell its row paints.
    virtual QWidget* widget() = 0;
    // Shows `line`: another line, or the same one redrawn (only what differs is redrawn).
    virtual void showLine(const ArticleLinePtr& line) = 0;
    // Where the cell lies in its row.
    virtual void setArea(const QRect& area) { widget()->setGeometry(area); }
    virtual QRect area() const = 0;
    // What the row paints for the cell; a widget paints itself.
    virtual void paint(QPainter&) const {}
};
