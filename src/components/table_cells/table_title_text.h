#pragma once

#include <QLabel>

// A header cell of the invoice grid: its text in a box of the given width, with a thin white
// line on its left and bottom edges.
class TableTitleText : public QLabel {
    Q_OBJECT
public:
    TableTitleText(const QString& text, int width, QWidget* parent = nullptr);
};
