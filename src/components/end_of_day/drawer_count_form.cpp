/*
 * Records how many of each note and coin are in the drawer and compares their value with the cash
 * expected by the register. An edit goes straight to the sheet controller through setCount(); when
 * the controller or the register figures signal a change, _showFigures() recomputes the line
 * totals, the sum and the difference from the sheet. The denomination index links everything: it
 * selects the input, the line total and the entry in DrawerCount. The event filter turns arrow
 * keys and Enter into moves along that index.
 */
#include "components/end_of_day/drawer_count_form.h"

#include "components/end_of_day/figure_labels.h"
#include "controllers/end_of_day_sheet_controller.h"
#include "controllers/register_day_figures.h"
#include "services/end_of_day_documents.h"
#include "ui_kit/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using EndOfDayDocuments::euros;

DrawerCountForm::DrawerCountForm(EndOfDaySheetController& sheet, const RegisterDayFigures& figures, QWidget* parent)
    : EndOfDayForm(parent), m_sheet(sheet), m_figures(figures) {
    setObjectName(QStringLiteral("drawerCountForm"));
    auto* columns = new QHBoxLayout;
    QGridLayout* grids[2] = {new QGridLayout, new QGridLayout};
    for (QGridLayout* grid : grids) {
        grid->addWidget(FigureLabels::heading(QStringLiteral("Coupure"), this), 0, 0);
        grid->addWidget(FigureLabels::heading(QStringLiteral("Nombre"), this), 0, 1, Qt::AlignRight);
        grid->addWidget(FigureLabels::heading(QStringLiteral("Montant"), this), 0, 2, Qt::AlignRight);
        grid->setColumnStretch(0, 1);
        columns->addLayout(grid);
    }
    // Index 1 lies between the two grids, so the gap separates notes from coins.
    columns->insertSpacing(1, 32);

    for (int index = 0; index < DrawerCount::denominationCount; ++index) {
        QGridLayout& grid = *grids[DrawerCount::isNote(index) ? 0 : 1];
        // Read before this line's widgets are added: the headings fill row 0, so the first
        // denomination of each grid goes to row 1. Each grid counts its own rows, whatever the
        // overall index.
        const int row = grid.rowCount();
        auto* label = FigureLabels::text(DrawerCount::denominationLabel(index), this);
        // The inputs take the sheet's counts here only; _showFigures() does not write to them, so
        // a redraw leaves the cursor and the text being typed alone.
        auto* input = new QLineEdit(QString::number(sheet.sheet().drawer.count(index)), this);
        input->setObjectName(QStringLiteral("count%1").arg(index));
        input->setAccessibleName(QStringLiteral("Nombre : ") + DrawerCount::denominationLabel(index));
        input->setValidator(new QIntValidator(0, DrawerCount::maximumCount, input));
        input->setAlignment(Qt::AlignRight);
        input->setFixedWidth(90);
        Theme::setLook(*input, Theme::Look::UnderlinedInput);
        label->setBuddy(input);
        input->installEventFilter(this);
        // textEdited reports the user's typing and not text set by code. An emptied input makes
        // toInt() return 0, so clearing a count records zero pieces.
        connect(input, &QLineEdit::textEdited, this,
                [this, index](const QString& text) { m_sheet.setCount(index, text.toInt()); });
        m_counts[index] = input;
        m_lineTotals[index] = FigureLabels::amount(this);
        m_lineTotals[index]->setObjectName(QStringLiteral("lineTotal%1").arg(index));
        grid.addWidget(label, row, 0);
        grid.addWidget(input, row, 1, Qt::AlignRight);
        grid.addWidget(m_lineTotals[index], row, 2, Qt::AlignRight);
    }
    // The notes (7 rows) and the coins (8) start at the same height, row beside row: without the
    // empty row taking what is left, the shorter grid was spread over the taller one's height.
    for (QGridLayout* grid : grids)
        grid->setRowStretch(grid->rowCount(), 1);

    auto* totals = new QGridLayout;
    totals->setColumnStretch(0, 1);
    m_total = FigureLabels::addLine(*totals, QStringLiteral("Total compté"), this, true);
    m_expected = FigureLabels::addLine(*totals, QStringLiteral("Espèces attendues (espèces encaissées - frais)"), this);
    m_difference = FigureLabels::addLine(*totals, QStringLiteral("Écart"), this, true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addSpacing(12);
    layout->addLayout(totals);
    layout->addStretch();

    connect(&sheet, &EndOfDaySheetController::changed, this, &DrawerCountForm::_showFigures);
    connect(&figures, &RegisterDayFigures::changed, this, &DrawerCountForm::_showFigures);
    // Fills the totals for counts the sheet already holds, before any change is signalled.
    _showFigures();
}

void DrawerCountForm::focusFirstEntry() { _moveTo(0); }

// Ignores an index outside the denominations, so callers can pass index - 1 or index + 1
// unchecked: Up on the first input asks for -1 and the focus stays where it is.
void DrawerCountForm::_moveTo(int index) {
    if (index < 0 || index >= DrawerCount::denominationCount)
        return;
    m_counts[index]->setFocus(Qt::OtherFocusReason);
    // Typing replaces the count the cashier arrives on.
    m_counts[index]->selectAll();
}

// Handles the keys that move between counts and leaves the others, digits included, to the input.
// A handled key returns true even when the focus cannot move, so it goes no further.
bool DrawerCountForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto found = std::find(m_counts.begin(), m_counts.end(), watched);
    if (found == m_counts.end())
        return false;
    const int index = int(found - m_counts.begin());
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
        _moveTo(index - 1);
        return true;
    case Qt::Key_Down:
        _moveTo(index + 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With 15 denominations, Enter at index 13 gives 14 < 15 and moves on; at index 14 it
        // gives 15 < 15, which is false, and the form reports that the entry is done.
        if (index + 1 < DrawerCount::denominationCount)
            _moveTo(index + 1);
        else
            Q_EMIT entryDone();
        return true;
    default:
        return false;
    }
}

// Reads everything from the sheet rather than from the inputs, so the amounts shown are those of
// the recorded counts.
void DrawerCountForm::_showFigures() {
    const DrawerCount& drawer = m_sheet.sheet().drawer;
    for (int index = 0; index < DrawerCount::denominationCount; ++index)
        m_lineTotals[index]->setText(euros(drawer.lineTotal(index)));
    m_total->setText(euros(drawer.total()));
    const std::optional<Money> expected = m_figures.expectedCash();
    m_expected->setText(FigureLabels::figureOrState(expected, m_figures));
    // Counted minus expected: 250 in the drawer against 260 expected gives -10, so a shortage is
    // negative and a surplus positive. Without an expected amount there is no difference to show.
    FigureLabels::showDifference(*m_difference, expected ? std::optional(drawer.total() - *expected) : std::nullopt,
                                 m_figures);
}
