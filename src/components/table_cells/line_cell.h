#pragma once

#include "models/article_line.h"

class QWidget;

// A cell of the invoice grid. The grid's rows are recycled as the grid scrolls, so a cell shows
// whichever line its row is given, and is told again when that line may have changed.
class LineCell {
public:
    virtual ~LineCell() = default;

    virtual QWidget* widget() = 0;
    // Shows `line`: another line, or the same one redrawn (only what differs is redrawn).
    virtual void showLine(const ArticleLinePtr& line) = 0;
};
