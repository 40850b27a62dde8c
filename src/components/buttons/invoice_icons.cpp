/*
 * Draws each icon as strokes placed at fractions of the side `s` that drawn() hands to the
 * painting function, so one description serves every size. The colour is captured by value, so the
 * painting function holds no reference to the caller's.
 */
#include "components/buttons/invoice_icons.h"

#include "ui_kit/drawn_icon.h"

#include <QFont>

using DrawnIcon::drawn;
using DrawnIcon::strokePen;

namespace InvoiceIcons {

QIcon pdf(const QColor& color, int size) {
    return drawn(size, [color](QPainter& painter, qreal s) {
        painter.setPen(strokePen(color, s * 0.07));
        painter.drawPolygon(QPolygonF{QPointF(s * 0.2, s * 0.06), QPointF(s * 0.62, s * 0.06),
                                      QPointF(s * 0.8, s * 0.24), QPointF(s * 0.8, s * 0.94),
                                      QPointF(s * 0.2, s * 0.94)});
        // The fold runs 0.18 across and 0.18 down, which makes the cut corner a 45-degree one; its
        // ends must match the polygon's points above.
        painter.drawPolyline(QPolygonF{QPointF(s * 0.62, s * 0.06), QPointF(s * 0.62, s * 0.24), QPointF(s * 0.8, s * 0.24)});
        QFont font = painter.font();
        // setPixelSize() refuses zero: a side of 3 gives 0.78, cut to 0, then raised to 1.
        font.setPixelSize(qMax(1, int(s * 0.26)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRectF(0, s * 0.38, s, s * 0.4), Qt::AlignCenter, QStringLiteral("PDF"));
    });
}

QIcon email(const QColor& color, int size) {
    return drawn(size, [color](QPainter& painter, qreal s) {
        painter.setPen(strokePen(color, s * 0.07));
        painter.drawRoundedRect(QRectF(s * 0.08, s * 0.2, s * 0.84, s * 0.6), s * 0.06, s * 0.06);
        painter.drawPolyline(QPolygonF{QPointF(s * 0.1, s * 0.24), QPointF(s * 0.5, s * 0.54), QPointF(s * 0.9, s * 0.24)});
    });
}

// The head's arms go 0.3 right and 0.3 up or down from the shaft's left end.
QIcon back(const QColor& color, int size) {
    return drawn(size, [color](QPainter& painter, qreal s) {
        painter.setPen(strokePen(color, s * 0.1));
        painter.drawLine(QPointF(s * 0.15, s * 0.5), QPointF(s * 0.85, s * 0.5));
        painter.drawPolyline(QPolygonF{QPointF(s * 0.45, s * 0.2), QPointF(s * 0.15, s * 0.5), QPointF(s * 0.45, s * 0.8)});
    });
}

} // namespace InvoiceIcons
