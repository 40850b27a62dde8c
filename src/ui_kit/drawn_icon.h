#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPen>

#include <functional>

// Icons drawn by the program rather than taken from a desktop theme that may be missing.
namespace DrawnIcon {

// A square icon of `size` pixels, drawn by `draw` (given the painter and the size) at twice the
// size so that it stays sharp on a high-density screen.
QIcon drawn(int size, const std::function<void(QPainter&, qreal)>& draw);

// A solid pen with round ends and joins.
QPen strokePen(const QColor& color, qreal width);

} // namespace DrawnIcon
