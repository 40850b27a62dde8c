#pragma once

#include "ui_kit/shrinking_label.h"

// A header cell of the invoice grid: its text in a box of the given width, with a thin white
// line on its left and bottom edges; in a smaller font when the box is too narrow for it.
class TableTitleText final : public ShrinkingLabel {
    Q_OBJECT
public:
    TableTitleText(const QString& text, int width, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
