#pragma once

#include <QColor>

class QFont;
class QFontMetrics;
class QPainter;
class QString;
class QRect;
struct CardText;

// Draws the board's cards: a coloured rounded card inside its grid cell with its text, and the
// dark border of the card that has the keyboard focus. Cards are painted, not built as widgets,
// so a board of any size costs only the cards in sight.
namespace CardPainter {

inline const QColor ordersColor{0xA5, 0xD6, 0xA7};  // light green
inline const QColor pendingColor{0xF4, 0x8F, 0xB1}; // light pink
inline const QColor focusColor{0x19, 0x28, 0x30};
inline constexpr int focusBorderWidth = 3;

// The card's title within `width`: a name too long is cut with an ellipsis so that the client's
// code, which the cashier looks for, stays whole.
QString fittedTitle(const CardText& text, const QFontMetrics& metrics, int width);

// `font` is the grid's font; its size is fitted to the cell's height.
void paint(QPainter& painter, const QRect& cell, const QColor& background, bool focused, const CardText& text,
           const QFont& font);

} // namespace CardPainter
