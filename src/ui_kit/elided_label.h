#pragma once

#include <QLabel>

// A one-line label that fits any width: narrower than its text, it shows the text cut with
// "…" and shows the whole text as a tooltip. text() is always the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // As small as a few letters, so a long value never widens the column holding it.
    QSize minimumSizeHint() const override;
    // Whether the width cuts the text.
    bool isCut() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect _textArea() const;
};
