#pragma once

#include "models/article_line.h"

#include <QRect>

class QPainter;
class QWidget;

// A cell of the invoice grid. The grid's rows are recycled as the grid scrolls, so a cell shows
// whichever line its row is given, and is told again when that line may have changed. Its row
// owns it and paints it; an editable cell also holds a widget of the row, its input.
class LineCell {
public:
    virtual ~LineCell() = default;

    // The cell's widget, null for a cell its row paints whole.
    virtual QWidget* widget() = 0;
    // Shows `line`: another line, or the same one redrawn (only what differs is redrawn).
    virtual void showLine(const ArticleLinePtr& line) = 0;
    // Where the cell lies in its row.
    virtual void setArea(const QRect& area) = 0;
    virtual QRect area() const = 0;
    // How far right, in the row, the cell may draw in the message line under the cells that
    // follow it: up to the next cell holding a widget, whose message line is its own.
    virtual void setMessageLineEnd(int) {}
    // What the row paints for the cell, around its widget if it has one.
    virtual void paint(QPainter& painter) const = 0;
    // The text the cell shows for `line`, whether or not it shows that line now: what
    // assistive technology reads for any line of the grid.
    virtual QString textOf(const ArticleLine& line) const = 0;
};
