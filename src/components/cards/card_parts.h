#pragma once

#include <QString>

class QFrame;
class QLabel;
class QLayout;
class QWidget;

// Small pieces the cards share.
namespace CardParts {

// The margins inside a card of the side column: narrow at the top and bottom, so that the three
// cards and the price panel's last row ("T.T.C") fit the height of the smallest screen
// (1024 x 700) without scrolling.
void setSideCardMargins(QLayout& layout);
// A thin horizontal line between two parts of a card.
QFrame* separator(QWidget* parent);
// "label" in the normal weight followed by "value" in bold, in one label.
QLabel* labelAndBoldValue(const QString& label, const QString& value, QWidget* parent);

} // namespace CardParts
