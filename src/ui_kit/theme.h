#pragma once

#include <QColor>

class QApplication;
class QPushButton;
class QString;
class QWidget;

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
// The main window's header title.
inline constexpr int headlinePixelSize = 32;
// Dialog titles, block titles and the larger texts of the cash register screens.
inline constexpr int titlePixelSize = 20;

// Sets the widget's own text size (pixels) and weight, leaving the rest of its font as it is.
void setText(QWidget& widget, int pixelSize, bool bold = false);

// Looks given by rules of the application's style sheet, which is parsed once, rather than by a
// style sheet of the widget's own, parsed again for every widget that carries one (every row of
// a list).
// A text in the error colour.
void markAsError(QWidget& widget);
// A cell of a table drawn with widgets: a grey line on its right and at its bottom, a small
// margin on either side of its content.
void markAsTableCell(QWidget& widget);
// A divider line drawn grey.
void markAsDivider(QWidget& widget);

// A push button with a white label on `background` (red to cancel, green to confirm), its
// focus frame in the accent colour.
QPushButton* coloredButton(const QString& text, const QColor& background, QWidget* parent);

// Palette, font and style sheet of the application; call once, before the first window.
void apply(QApplication& application);

} // namespace Theme
