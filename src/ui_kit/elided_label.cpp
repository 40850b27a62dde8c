/*
 * Replaces QLabel's painting once the text is wider than the area left to it, and offers the full
 * text as a tooltip. Both go by isCut(), so that tooltip appears only while the painted text is
 * cut.
 */
#include "ui_kit/elided_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

QSize ElidedLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    // What QLabel adds around the text, found by subtraction: a hint of 210 for a text 200 wide
    // leaves 10. std::min below keeps a text shorter than the sample from asking for more room
    // than it needs.
    const int frame = size.width() - fontMetrics().horizontalAdvance(text());
    size.setWidth(std::min(size.width(), fontMetrics().horizontalAdvance(QStringLiteral("Wwww…")) + frame));
    return size;
}

QRect ElidedLabel::_textArea() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

bool ElidedLabel::isCut() const { return fontMetrics().horizontalAdvance(text()) > _textArea().width(); }

bool ElidedLabel::event(QEvent* event) {
    // A tooltip set on the label itself takes precedence.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isCut()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    if (!isCut()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = _textArea();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
