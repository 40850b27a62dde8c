#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

class QGridLayout;
class QLabel;
class QWidget;
class RegisterDayFigures;

// The labels the end-of-day forms show their figures with.
namespace FigureLabels {

QLabel* text(const QString& content, QWidget* parent, bool bold = false);
QLabel* heading(const QString& content, QWidget* parent);
// An amount, right-aligned.
QLabel* amount(QWidget* parent, bool bold = false);
// A line of the grid: `label` on the left, and the amount label it returns on the right (named
// after the label for assistive technology).
QLabel* addLine(QGridLayout& grid, const QString& label, QWidget* parent, bool bold = false);

// The amount with " €", or what stands in for a figure of the register not known yet:
// "lecture en cours…" while it is read, "inconnu" when it could not be.
QString figureOrState(std::optional<Money> amount, const RegisterDayFigures& figures);
// A difference: red when it is not zero.
void showDifference(QLabel& label, std::optional<Money> difference, const RegisterDayFigures& figures);

} // namespace FigureLabels
