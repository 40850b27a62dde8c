/*
 * Lets a callback paint an icon on a transparent pixmap and supplies a pen for its strokes.
 */
#include "ui_kit/drawn_icon.h"

#include <QPixmap>

namespace DrawnIcon {

namespace {
constexpr qreal pixelRatio = 2.0;
}

QIcon drawn(int size, const std::function<void(QPainter&, qreal)>& draw) {
    // A size of 16 gives a pixmap of 32 by 32; because of the ratio set next, `draw` still works
    // in coordinates from 0 to 16.
    QPixmap pixmap(QSize(size, size) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap has undefined content, so it must be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, qreal(size));
    return QIcon(pixmap);
}

QPen strokePen(const QColor& color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace DrawnIcon
