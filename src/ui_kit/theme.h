#pragma once

#include <QColor>

class QApplication;
class QFrame;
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
// The lines of tables drawn with widgets, and dividers.
QColor gridLine();

inline constexpr int bodyTextPixelSize = 17;
// The main window's header title.
inline constexpr int headlinePixelSize = 32;
// Dialog titles, block titles and the larger texts of the cash register screens.
inline constexpr int titlePixelSize = 20;

// Sets the widget's own text size (pixels) and weight, leaving the rest of its font as it is.
void setText(QWidget& widget, int pixelSize, bool bold = false);

// Looks the program's style draws for the widgets that ask for them; every other widget of a
// kind looks the same (a red push button, a framed input, a plain frame).
enum class Look {
    Plain,
    // A frame drawn as a white card with rounded corners.
    Card,
    // A cell of a table drawn with widgets (markAsTableCell).
    TableCell,
    // A push button drawn as its red label alone, framed in orange while it has the focus.
    TextButton,
    // A push button with room around its label, for the few choices of a whole screen.
    LargeButton,
    // A tool button of the red menu bar (its "selected" property marks the current page).
    MenuBarEntry,
    // A tool button drawn as a white rounded chip.
    Chip,
    // An input drawn as a line under its text.
    UnderlinedInput,
    // An input of the invoice grid: square and dense.
    GridInput,
};
void setLook(QWidget& widget, Look look);
Look lookOf(const QWidget* widget);

// Sets the widget's own text colour, or its background (painted by the widget itself).
void setTextColor(QWidget& widget, const QColor& color);
void setBackground(QWidget& widget, const QColor& color);

// A text in the error colour.
void markAsError(QWidget& widget);
// A cell of a table drawn with widgets: a line on its right and at its bottom (grey unless
// said), a small margin on either side of its content.
void markAsTableCell(QFrame& cell, const QColor& lines = gridLine());
QColor tableLineColor(const QWidget& cell);
// A divider line drawn grey.
void markAsDivider(QWidget& widget);
// A frame drawn as a white card, named "card".
QFrame* card(QWidget* parent);

// The colour of a push button's body (red unless set).
void setButtonColor(QPushButton& button, const QColor& color);
QColor buttonColor(const QWidget* button);
// A push button with a white label on `background` (red to cancel, green to confirm), its
// focus frame in the accent colour.
QPushButton* coloredButton(const QString& text, const QColor& background, QWidget* parent);

// Style, palette and font of the application; call once, before the first window.
void apply(QApplication& application);

} // namespace Theme
