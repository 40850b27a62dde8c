/*
 * Flattens a card's runs into plain text, dropping weight and centring; an empty line still adds
 * its newline.
 */
#include "components/cards/card_text.h"

QString CardTextLine::plainText() const {
    QString text;
    for (const CardTextRun& run : runs)
        text += run.text;
    return text;
}

QString CardText::plainText() const {
    QString text = title();
    for (const CardTextLine& line : lines)
        text += QLatin1Char('\n') + line.plainText();
    return text;
}
