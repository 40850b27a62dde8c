/*
 * Builds the labels of the end-of-day forms and writes register figures into them. The builders
 * rest on text(), which sets format and font, and addLine() pairs a name with an amount label that
 * the caller keeps and fills later. showDifference() takes its wording from figureOrState() and
 * adds the colour.
 */
#include "components/end_of_day/figure_labels.h"

#include "controllers/register_day_figures.h"
#include "services/end_of_day_documents.h"
#include "ui_kit/theme.h"

#include <QGridLayout>
#include <QLabel>

namespace FigureLabels {

QLabel* text(const QString& content, QWidget* parent, bool bold) {
    auto* label = new QLabel(content, parent);
    // Shows the content literally; by default QLabel would render text that looks like HTML.
    label->setTextFormat(Qt::PlainText);
    Theme::setText(*label, Theme::bodyTextPixelSize, bold);
    return label;
}

QLabel* heading(const QString& content, QWidget* parent) { return text(content, parent, true); }

QLabel* amount(QWidget* parent, bool bold) {
    QLabel* label = text(QString(), parent, bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* addLine(QGridLayout& grid, const QString& label, QWidget* parent, bool bold) {
    // Read before adding, so each call appends a new row below the existing ones.
    const int row = grid.rowCount();
    QLabel* name = text(label, parent, bold);
    QLabel* value = amount(parent, bold);
    value->setAccessibleName(label);
    name->setBuddy(value);
    grid.addWidget(name, row, 0);
    grid.addWidget(value, row, 1, Qt::AlignRight);
    return value;
}

QString figureOrState(std::optional<Money> amount, const RegisterDayFigures& figures) {
    if (amount)
        return EndOfDayDocuments::euros(*amount);
    return figures.loading() ? QStringLiteral("lecture en cours…") : QStringLiteral("inconnu");
}

void showDifference(QLabel& label, std::optional<Money> difference, const RegisterDayFigures& figures) {
    label.setText(figureOrState(difference, figures));
    // The normal colour comes from the parent, since the label's own may still be red from an
    // earlier call. The label therefore needs a parent. Surplus and shortage are both red; an
    // unknown difference is not.
    Theme::setTextColor(label, difference && !difference->isZero() ? Theme::error()
                                                                   : label.parentWidget()->palette().color(QPalette::WindowText));
}

} // namespace FigureLabels
