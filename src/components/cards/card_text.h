#pragma once

#include <QString>

#include <vector>

// The text of a board card, drawn by CardPainter: a bold title, a separating line, then lines
// made of plain and bold pieces.
struct CardTextRun {
    QString text;
    bool bold = false;
};

struct CardTextLine {
    std::vector<CardTextRun> runs;
    bool centred = false;

    QString plainText() const;
};

struct CardText {
    QString title;
    std::vector<CardTextLine> lines;

    // The title and the lines, one per line of text: what the card reads.
    QString plainText() const;
};
