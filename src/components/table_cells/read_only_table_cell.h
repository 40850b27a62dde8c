#pragma once

#include <QLabel>

#include <functional>

class Observable;

// A read-only cell of the invoice grid: redrawn from its line's observable value each time
// that value changes, and only then.
class ReadOnlyTableCell : public QLabel {
    Q_OBJECT
public:
    ReadOnlyTableCell(Observable& source, std::function<QString()> text, Qt::Alignment alignment, bool bold,
                      QWidget* parent = nullptr);
};
