/*
 * Paints the icons from shapes whose coordinates are fractions of a length s, so the same numbers
 * serve at any size. Each function hands a painting callback to the shared drawing helper, which
 * supplies the painter and s. The callbacks hold copies of the colour and other values, so they
 * don't depend on the caller's reference staying alive.
 */
#include "update/update_icons.h"

#include "ui_kit/drawn_icon.h"

#include <QPainterPath>

using DrawnIcon::drawn;
using DrawnIcon::strokePen;

namespace UpdateIcons {

QIcon systemUpdate(const QColor& color, int size) {
    return drawn(size, [color](QPainter& painter, qreal s) {
        painter.setPen(strokePen(color, s * 0.09));
        painter.drawRoundedRect(QRectF(s * 0.25, s * 0.06, s * 0.5, s * 0.88), s * 0.08, s * 0.08);
        const qreal middle = s * 0.5;
        painter.drawLine(QPointF(middle, s * 0.26), QPointF(middle, s * 0.66));
        painter.drawPolyline(QPolygonF{QPointF(s * 0.37, s * 0.53), QPointF(middle, s * 0.66), QPointF(s * 0.63, s * 0.53)});
    });
}

QIcon update(const QColor& color, int size) {
    return drawn(size, [color](QPainter& painter, qreal s) {
        painter.setPen(strokePen(color, s * 0.08));
        const QRectF circle(s * 0.12, s * 0.12, s * 0.76, s * 0.76);
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
        painter.drawArc(circle, 120 * 16, 300 * 16);
        // The arc runs from 120 to 420 degrees, which leaves a 60-degree gap at the top. It starts
        // near (0.31, 0.17) of s, and the arrowhead's corner sits beside that point.
        painter.drawPolyline(QPolygonF{QPointF(s * 0.08, s * 0.12), QPointF(s * 0.28, s * 0.2), QPointF(s * 0.2, s * 0.4)});
        painter.drawPolyline(QPolygonF{QPointF(s * 0.5, s * 0.3), QPointF(s * 0.5, s * 0.52), QPointF(s * 0.64, s * 0.62)});
    });
}

QIcon checkCircle(const QColor& color, int size) {
    return drawn(size, [color](QPainter& painter, qreal s) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
        painter.setPen(strokePen(Qt::white, s * 0.11));
        // The brush is still set, but a polyline is never filled, so only the stroke shows.
        painter.drawPolyline(QPolygonF{QPointF(s * 0.28, s * 0.52), QPointF(s * 0.44, s * 0.67), QPointF(s * 0.73, s * 0.36)});
    });
}

QIcon warning(const QColor& color, int size) {
    return drawn(size, [color](QPainter& painter, qreal s) {
        QPainterPath triangle;
        triangle.moveTo(s * 0.5, s * 0.06);
        triangle.lineTo(s * 0.96, s * 0.9);
        triangle.lineTo(s * 0.04, s * 0.9);
        triangle.closeSubpath();
        painter.setPen(strokePen(color, s * 0.06));
        painter.setBrush(color);
        painter.drawPath(triangle);
        painter.setPen(strokePen(Qt::white, s * 0.1));
        painter.drawLine(QPointF(s * 0.5, s * 0.36), QPointF(s * 0.5, s * 0.6));
        painter.drawPoint(QPointF(s * 0.5, s * 0.76));
    });
}

QIcon progressRing(const QColor& color, int size, std::optional<int> percent, int spinAngle) {
    return drawn(size, [color, percent, spinAngle](QPainter& painter, qreal s) {
        const qreal width = s * 0.14;
        // A pen straddles its outline, so the ring is inset by half the width: with s = 100 the
        // pen is 14 wide, the outline runs from 7 to 93 and the stroke from 0 to 100.
        const QRectF ring(width / 2, width / 2, s - width, s - width);
        QColor track = color;
        track.setAlphaF(0.2);
        painter.setPen(QPen(track, width));
        painter.drawEllipse(ring);
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        // Negative angles go clockwise: 25 percent gives -1440 sixteenths, a quarter turn from
        // twelve o'clock. Multiplying before dividing keeps the integer result fine-grained. A
        // growing spinAngle likewise turns the arc clockwise.
        if (percent)
            painter.drawArc(ring, 90 * 16, -*percent * 360 * 16 / 100);
        else
            painter.drawArc(ring, -spinAngle * 16, 90 * 16);
    });
}

} // namespace UpdateIcons
