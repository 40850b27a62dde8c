/*
 * Builds the small layout and widget pieces that give the cards the same look; the widgets made
 * here belong to the parent passed in.
 */
#include "components/cards/card_parts.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>

namespace CardParts {

void setSideCardMargins(QLayout& layout) {
    constexpr int sideMargin = 9;
    constexpr int topAndBottomMargin = 6;
    layout.setContentsMargins(sideMargin, topAndBottomMargin, sideMargin, topAndBottomMargin);
}

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

QLabel* labelAndBoldValue(const QString& label, const QString& value, QWidget* parent) {
    auto* text = new QLabel(parent);
    // Received texts are shown as they are, never read as markup.
    text->setTextFormat(Qt::RichText);
    // Both texts are escaped before the tags are added, so a value such as "A<B" shows its "<" and
    // only the value is bold.
    text->setText(label.toHtmlEscaped() + QStringLiteral("<b>") + value.toHtmlEscaped() + QStringLiteral("</b>"));
    return text;
}

} // namespace CardParts
