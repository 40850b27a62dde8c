/*
 * Lets the cashier type the cash float to keep and shows the deposit that results. Each edit that
 * can be read as money goes to the sheet controller, and the labels are then filled again from the
 * sheet. The sheet's own changes refresh them too, so the counted cash and the deposit follow it
 * while the form is open.
 */
#include "components/end_of_day/cash_deposit_form.h"

#include "components/end_of_day/figure_labels.h"
#include "controllers/end_of_day_sheet_controller.h"
#include "services/end_of_day_documents.h"
#include "ui_kit/theme.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using EndOfDayDocuments::euros;

CashDepositForm::CashDepositForm(EndOfDaySheetController& sheet, QWidget* parent)
    : EndOfDayForm(parent), m_sheet(sheet) {
    setObjectName(QStringLiteral("cashDepositForm"));
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    m_counted = FigureLabels::addLine(*grid, QStringLiteral("Espèces comptées"), this);
    // Taken after the first line was added, so the label and its field share the next free row.
    const int floatRow = grid->rowCount();
    auto* floatLabel = FigureLabels::text(QStringLiteral("Fond de caisse conservé"), this);
    m_float = new QLineEdit(sheet.sheet().cashFloat.twoDecimals(), this);
    m_float->setObjectName(QStringLiteral("cashFloat"));
    m_float->setAccessibleName(floatLabel->text());
    m_float->setAlignment(Qt::AlignRight);
    m_float->setFixedWidth(140);
    Theme::setLook(*m_float, Theme::Look::UnderlinedInput);
    floatLabel->setBuddy(m_float);
    grid->addWidget(floatLabel, floatRow, 0);
    grid->addWidget(m_float, floatRow, 1, Qt::AlignRight);
    m_deposit = FigureLabels::addLine(*grid, QStringLiteral("Montant remis en banque"), this, true);

    m_error = FigureLabels::text(QString(), this);
    m_error->setObjectName(QStringLiteral("cashFloatError"));
    m_error->setWordWrap(true);
    Theme::markAsError(*m_error);

    auto* layout = new QVBoxLayout(this);
    // Decided once, when the form is built; a count made later does not remove this notice.
    if (sheet.sheet().drawer.isEmpty())
        layout->addWidget(FigureLabels::text(
            QStringLiteral("La caisse n'a pas encore été comptée aujourd'hui : comptez-la d'abord dans « Saisie de la "
                           "feuille de caisse »."),
            this));
    layout->addLayout(grid);
    layout->addWidget(m_error);
    layout->addStretch();

    // textEdited comes from typing, not from setText. With 150.00 in the sheet, text that cannot
    // be read leaves 150.00 there: the deposit stays as it was and only the error appears.
    connect(m_float, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto cashFloat = Money::parseTyped(text))
            m_sheet.setCashFloat(*cashFloat);
        _show();
    });
    connect(m_float, &QLineEdit::returnPressed, this, &EndOfDayForm::entryDone);
    connect(&sheet, &EndOfDaySheetController::changed, this, &CashDepositForm::_show);
    _show();
}

// The typed text is checked first, because the sheet may still hold an earlier valid float. An
// empty result means there is nothing to refuse.
QString CashDepositForm::refusal() const {
    if (!Money::parseTyped(m_float->text()))
        return QStringLiteral("Veuillez entrer une valeur valide");
    if (m_sheet.sheet().cashDeposit().isNegative())
        return QStringLiteral("Le fond de caisse dépasse les espèces comptées");
    return {};
}

void CashDepositForm::focusFirstEntry() {
    m_float->setFocus(Qt::OtherFocusReason);
    m_float->selectAll();
}

// Writes the labels but not the input, so a refresh during typing leaves the text and cursor
// alone. An empty refusal clears the error.
void CashDepositForm::_show() {
    m_counted->setText(euros(m_sheet.sheet().drawer.total()));
    m_deposit->setText(euros(m_sheet.sheet().cashDeposit()));
    m_error->setText(refusal());
}
