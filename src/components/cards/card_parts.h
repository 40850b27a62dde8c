#pragma once

#include <QString>

class QFrame;
class QLabel;
class QWidget;

// Small pieces the cards share.
namespace CardParts {

// A thin horizontal line between two parts of a card.
QFrame* separator(QWidget* parent);
// "label" in the normal weight followed by "value" in bold, in one label.
QLabel* labelAndBoldValue(const QString& label, const QString& value, QWidget* parent);

} // namespace CardParts
