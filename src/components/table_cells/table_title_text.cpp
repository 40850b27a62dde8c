/*
 * Sets up a fixed-size, centred title in the theme's colours, then draws two white edges over it
 * at each paint.
 */
#include "components/table_cells/table_title_text.h"

#include "ui_kit/theme.h"

#include <QPainter>

TableTitleText::TableTitleText(const QString& text, int width, QWidget* parent) : ShrinkingLabel(text, parent) {
    setFixedWidth(width);
    setFixedHeight(36);
    setAlignment(Qt::AlignCenter);
    Theme::setBackground(*this, Theme::primary());
    Theme::setTextColor(*this, Theme::onPrimary());
    Theme::setText(*this, Theme::bodyTextPixelSize, true);
}

void TableTitleText::paintEvent(QPaintEvent* event) {
    // Comes first, so that the edges land on top of whatever the label draws.
    ShrinkingLabel::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(0, 0, 1, height(), Qt::white);
    painter.fillRect(0, height() - 1, width(), 1, Qt::white);
}
