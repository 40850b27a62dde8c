#include "ui_kit/shrinking_label.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

QRect ShrinkingLabel::_textArea() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

int ShrinkingLabel::textRoom() const { return _textArea().width(); }

QFont ShrinkingLabel::fittedFont(const QFont& font, const QString& text, int room) {
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (width <= room)
        return font;
    // A text's width follows its font's size, give or take the rounding of each letter: the
    // search starts two sizes above the size in proportion, rather than one below the font's.
    // Each size tried loads a font of its own, kept by Qt for a while.
    const int fontSize = QFontInfo(font).pixelSize();
    const int inProportion = int(qint64(fontSize) * std::max(room, 0) / width);
    QFont smaller = font;
    for (int size = std::min(fontSize - 1, std::max(smallestPixelSize, inProportion + 2)); size >= smallestPixelSize;
         --size) {
        smaller.setPixelSize(size);
        if (QFontMetrics(smaller).horizontalAdvance(text) <= room)
            break;
    }
    return smaller;
}

QFont ShrinkingLabel::shownFont() const { return fittedFont(font(), text(), textRoom()); }

void ShrinkingLabel::paintEvent(QPaintEvent* event) {
    const QFont shown = shownFont();
    if (shown == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(shown);
    style()->drawItemText(&painter, _textArea(), int(alignment()), palette(), isEnabled(), text(),
                          foregroundRole());
}
