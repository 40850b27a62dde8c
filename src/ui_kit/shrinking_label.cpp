#include "ui_kit/shrinking_label.h"

#include <QPainter>
#include <QStyle>

QRect ShrinkingLabel::_textArea() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

int ShrinkingLabel::textRoom() const { return _textArea().width(); }

QFont ShrinkingLabel::fittedFont(const QFont& font, const QString& text, int room) {
    if (QFontMetrics(font).horizontalAdvance(text) <= room)
        return font;
    QFont smaller = font;
    for (int size = QFontInfo(smaller).pixelSize() - 1; size >= smallestPixelSize; --size) {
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
