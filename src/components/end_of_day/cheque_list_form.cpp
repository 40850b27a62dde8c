/*
 * Lets the user type the day's cheques one by one and compares their sum with the cheque takings
 * of the register. The form keeps no list of its own: _addTypedCheque() and the Delete key change
 * the sheet through its controller, and _showCheques() redraws the table and totals from the sheet
 * when the controller or the register figures signal a change. Key presses on the inputs and on
 * the table pass through one event filter, which tells them apart by the watched object.
 */
#include "components/end_of_day/cheque_list_form.h"

#include "components/end_of_day/figure_labels.h"
#include "controllers/end_of_day_sheet_controller.h"
#include "controllers/register_day_figures.h"
#include "services/end_of_day_documents.h"
#include "ui_kit/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using EndOfDayDocuments::euros;

namespace {

// The order is shared by the input line, the table and _addTypedCheque(): the amount has to stay
// at index 3, the value of amountColumn.
const std::array<QString, 4> columnNames{QStringLiteral("N° de chèque"), QStringLiteral("Banque"),
                                         QStringLiteral("Tireur"), QStringLiteral("Montant")};

} // namespace

ChequeListForm::ChequeListForm(EndOfDaySheetController& sheet, const RegisterDayFigures& figures, QWidget* parent)
    : EndOfDayForm(parent), m_sheet(sheet), m_figures(figures) {
    setObjectName(QStringLiteral("chequeListForm"));
    auto* entry = new QHBoxLayout;
    for (std::size_t column = 0; column < m_entry.size(); ++column) {
        auto* input = new QLineEdit(this);
        input->setPlaceholderText(columnNames[column]);
        input->setAccessibleName(columnNames[column]);
        Theme::setLook(*input, Theme::Look::UnderlinedInput);
        input->installEventFilter(this);
        // Bank and drawer get twice the width of the number and the amount, as names run longer.
        entry->addWidget(input, column == 0 || column == amountColumn ? 1 : 2);
        m_entry[column] = input;
    }
    m_entry[amountColumn]->setAlignment(Qt::AlignRight);
    m_error = FigureLabels::text(QString(), this);
    m_error->setObjectName(QStringLiteral("chequeError"));
    Theme::markAsError(*m_error);

    m_list = new QTableWidget(0, int(columnNames.size()), this);
    m_list->setObjectName(QStringLiteral("chequeList"));
    m_list->setAccessibleName(QStringLiteral("Chèques remis"));
    m_list->setHorizontalHeaderLabels(QStringList(columnNames.begin(), columnNames.end()));
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list for the dialog's buttons instead of going round its cells: the cells
    // are not edited here, and "Enregistrer" must be reached by keyboard.
    m_list->setTabKeyNavigation(false);
    m_list->installEventFilter(this);

    auto* totals = new QGridLayout;
    totals->setColumnStretch(0, 1);
    m_count = FigureLabels::addLine(*totals, QStringLiteral("Nombre de chèques"), this);
    m_total = FigureLabels::addLine(*totals, QStringLiteral("Total des chèques"), this, true);
    m_takings = FigureLabels::addLine(*totals, QStringLiteral("Chèques encaissés par la caisse"), this);
    m_difference = FigureLabels::addLine(*totals, QStringLiteral("Écart"), this, true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(m_error);
    layout->addWidget(m_list, 1);
    layout->addLayout(totals);

    // Both sources feed the same slot, because the difference depends on the sheet's total and on
    // the register's takings.
    connect(&sheet, &EndOfDaySheetController::changed, this, &ChequeListForm::_showCheques);
    connect(&figures, &RegisterDayFigures::changed, this, &ChequeListForm::_showCheques);
    // The signals only report later changes, so cheques already in the sheet are drawn here.
    _showCheques();
}

// The text is not trimmed: even a lone space in one input counts as typing not yet added.
bool ChequeListForm::hasPendingEntry() const {
    return std::any_of(m_entry.begin(), m_entry.end(), [](const QLineEdit* input) { return !input->text().isEmpty(); });
}

void ChequeListForm::focusFirstEntry() { m_entry[0]->setFocus(Qt::OtherFocusReason); }

// Returning true ends the key press here. An Enter that was let through would go on to the input
// and could then trigger a dialog's default button.
bool ChequeListForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_list) {
        if (key != Qt::Key_Delete || !m_list->currentIndex().isValid())
            return false;
        // The row number serves as the index of the cheque, which holds because _showCheques()
        // fills the rows in the order of the sheet's list. Sorting the table would break this.
        m_sheet.removeCheque(m_list->currentRow());
        return true;
    }
    const auto found = std::find(m_entry.begin(), m_entry.end(), watched);
    if (found == m_entry.end() || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    // Enter in the bank (1) gives 2 < 4 and moves to the drawer; Enter in the amount (3) gives 4 <
    // 4, which is false, and adds the cheque.
    const auto column = std::size_t(found - m_entry.begin());
    if (column + 1 < m_entry.size())
        m_entry[column + 1]->setFocus(Qt::OtherFocusReason);
    else
        _addTypedCheque();
    return true;
}

// Only the number and a positive amount are required; bank and drawer may stay empty. On a refusal
// the inputs keep their text, so the entry can be corrected in place.
void ChequeListForm::_addTypedCheque() {
    const std::optional<Money> amount = Money::parseTyped(m_entry[amountColumn]->text());
    // The order of the tests matters: the amount is read only once parseTyped() has returned one.
    if (m_entry[0]->text().trimmed().isEmpty() || !amount || !amount->isPositive()) {
        m_error->setText(QStringLiteral("Veuillez entrer une valeur valide"));
        (m_entry[0]->text().trimmed().isEmpty() ? m_entry[0] : m_entry[amountColumn])->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_error->clear();
    // The texts are read before the inputs are cleared below, which also makes hasPendingEntry()
    // false again.
    m_sheet.addCheque({m_entry[0]->text().trimmed(), m_entry[1]->text().trimmed(), m_entry[2]->text().trimmed(), *amount});
    for (QLineEdit* input : m_entry)
        input->clear();
    m_entry[0]->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the whole table rather than tracking single changes, so it can run at any time and as
// often as needed.
void ChequeListForm::_showCheques() {
    const auto& cheques = m_sheet.sheet().cheques;
    m_list->setRowCount(int(cheques.size()));
    for (int row = 0; row < int(cheques.size()); ++row) {
        const Cheque& cheque = cheques[std::size_t(row)];
        const QString texts[] = {cheque.number, cheque.bank, cheque.drawer, euros(cheque.amount)};
        for (int column = 0; column < int(columnNames.size()); ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column == amountColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns its items and deletes the one it replaces, so redrawing does not pile
            // up old items.
            m_list->setItem(row, column, item);
        }
    }
    const Money total = m_sheet.sheet().chequesTotal();
    m_count->setText(QString::number(cheques.size()));
    m_total->setText(euros(total));
    const std::optional<Money> takings = m_figures.chequeTakings();
    m_takings->setText(FigureLabels::figureOrState(takings, m_figures));
    // Listed cheques of 100 against takings of 120 give -20. While the takings are unknown no
    // difference is passed on, so the label shows the state of the figures instead of a false gap.
    FigureLabels::showDifference(*m_difference, takings ? std::optional(total - *takings) : std::nullopt, m_figures);
}
