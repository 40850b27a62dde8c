#pragma once

#include <QColor>

class QApplication;

// The look of the whole program: red with white and orange accents, white cards, a
// translucent black scrollbar thumb and body text at 17 pixels.
namespace Theme {

QColor primary();
QColor onPrimary();
QColor accent();
QColor error();
QColor notFound();
QColor success();

inline constexpr int bodyTextPixelSize = 17;

// Palette, font and style sheet of the application; call once, before the first window.
void apply(QApplication& application);

} // namespace Theme
