#pragma once

#include <QString>

#include <vector>

// The text of a board card, drawn by CardPainter: a bold title (the client's name, " - ", its
// code), a separating line, then lines made of plain and bold pieces.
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
    QString clientName;
    QString clientCode;
    std::vector<CardTextLine> lines;

    QString title() const { return clientName + QStringLiteral(" - ") + clientCode; }

    // The title and the lines, one per line of text: what the card reads.
    QString plainText() const;
};
