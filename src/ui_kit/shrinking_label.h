#pragma once

#include <QLabel>

// A one-line label whose text, when wider than the label, is drawn in a smaller font (down to
// smallestPixelSize) instead of being cut: an amount or a column title in a narrow column is
// still read whole. text() and font() stay what they were set to.
class ShrinkingLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr int smallestPixelSize = 9;

    using QLabel::QLabel;

    // `font`, or the largest smaller one (down to smallestPixelSize) in which `text` takes at
    // most `room` pixels: what a shrinking text is drawn in.
    static QFont fittedFont(const QFont& font, const QString& text, int room);

    // The font the text is drawn in: font(), or the largest smaller one in which it fits.
    QFont shownFont() const;
    // The width the text may take.
    int textRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect _textArea() const;
};
