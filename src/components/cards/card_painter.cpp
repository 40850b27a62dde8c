/*
 * Paints one card from the outside in: the rounded background, the focus border, then the text
 * clipped to a padded area. The font size comes from the card's height, and the text is placed by
 * baselines computed from that font's metrics. Only the title is shortened with an ellipsis; the
 * other lines are cut by the clip.
 */
#include "components/cards/card_painter.h"

#include "components/cards/card_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

#include <algorithm>

namespace {

constexpr int cardCellMargin = 6;
constexpr int cardPadding = 8;
constexpr int cardCornerRadius = 6;
constexpr int separatorGap = 4;

QFont withWeight(QFont font, bool bold) {
    font.setBold(bold);
    return font;
}

int runsWidth(const CardTextLine& line, const QFont& plain, const QFont& bold) {
    int width = 0;
    for (const CardTextRun& run : line.runs)
        width += QFontMetrics(run.bold ? bold : plain).horizontalAdvance(run.text);
    return width;
}

void drawLine(QPainter& painter, const CardTextLine& line, const QRect& area, int baseline, const QFont& plain,
              const QFont& bold) {
    int x = area.left();
    if (line.centred)
        x += std::max(0, (area.width() - runsWidth(line, plain, bold)) / 2);
    for (const CardTextRun& run : line.runs) {
        const QFont& font = run.bold ? bold : plain;
        painter.setFont(font);
        painter.drawText(x, baseline, run.text);
        x += QFontMetrics(font).horizontalAdvance(run.text);
    }
}

} // namespace

namespace CardPainter {

// The code's width is set aside first and the name gets the rest: with a width of 200 and a code
// part of 60, the name is cut to 140.
QString fittedTitle(const CardText& text, const QFontMetrics& metrics, int width) {
    const QString title = text.title();
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    const QString codePart = QStringLiteral(" - ") + text.clientCode;
    const int nameWidth = width - metrics.horizontalAdvance(codePart);
    // A cell too narrow even for the code: the whole title is cut at its end.
    if (nameWidth < metrics.horizontalAdvance(QStringLiteral("M…")))
        return metrics.elidedText(title, Qt::ElideRight, width);
    return metrics.elidedText(text.clientName, Qt::ElideRight, nameWidth) + codePart;
}

void paint(QPainter& painter, const QRect& cell, const QColor& background, bool focused, const CardText& text,
           const QFont& font) {
    const QRect card = cell.adjusted(cardCellMargin, cardCellMargin, -cardCellMargin, -cardCellMargin);
    if (card.width() <= 0 || card.height() <= 0)
        return;
    // Paired with restore() at the end, so the clip, pen and font set here do not reach the next
    // cell. The early return above comes before it and needs no restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), cardCornerRadius, cardCornerRadius);
    painter.fillPath(outline, background);
    if (focused) {
        painter.setPen(QPen(focusColor, focusBorderWidth));
        painter.drawPath(outline);
    }

    // Five lines of text at most fill the card: the title, its separator and up to four lines.
    QFont plain = font;
    // A cell 120 high leaves a card of 108, hence 15 pixels. Cards under 77 high get 11, and those
    // of 126 or more get 18.
    plain.setPixelSize(std::clamp(card.height() / 7, 11, 18));
    const QFont bold = withWeight(plain, true);
    const QFontMetrics metrics(plain);
    const QRect area = card.adjusted(cardPadding, cardPadding / 2, -cardPadding, -cardPadding / 2);
    painter.setClipRect(area);
    painter.setPen(Qt::black);

    int baseline = area.top() + metrics.ascent();
    painter.setFont(bold);
    painter.drawText(area.left(), baseline, fittedTitle(text, QFontMetrics(bold), area.width()));
    const int separatorY = baseline + metrics.descent() + separatorGap;
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.drawLine(area.left(), separatorY, area.right(), separatorY);
    painter.setPen(Qt::black);
    // With an ascent of 12, a descent of 3 and a title baseline at 22, the separator falls at 29
    // and this baseline at 45.
    baseline = separatorY + separatorGap + metrics.ascent();
    for (const CardTextLine& line : text.lines) {
        drawLine(painter, line, area, baseline, plain, bold);
        baseline += metrics.height();
    }
    painter.restore();
}

} // namespace CardPainter
