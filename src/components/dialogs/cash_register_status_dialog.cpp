/*
 * Builds the register status window in two stages: a busy bar first, then a body made from the
 * record that AppController hands back. The constructor starts the request, and both outcomes go
 * through _showOnly, which swaps the single widget held in m_shown. The body stacks a turnover
 * block, a takings block and a closing total, each built once from the record and not updated
 * afterwards. The small helpers above the classes give these blocks their common text style, euro
 * sign and two-column amount lines. Amounts remain strings throughout, so no sum or rounding is
 * done here.
 */
#include "components/dialogs/cash_register_status_dialog.h"

#include "controllers/app_controller.h"
#include "core/controller_registry.h"
#include "models/cash_register.h"
#include "controllers/vat_controller.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

constexpr double statusWidthShare = 0.3;
constexpr double statusHeightShare = 0.5;
constexpr int innerMargin = 8;
constexpr int blockGap = 10;

// Plain text is appended to the amount as received: "12.50" becomes "12.50 €".
QString withEuroSign(const QString& amount) { return amount + QStringLiteral(" €"); }

QLabel* text(const QString& content, QWidget* parent, int pixelSize = Theme::bodyTextPixelSize, bool bold = false) {
    auto* label = new QLabel(content, parent);
    Theme::setText(*label, pixelSize, bold);
    return label;
}

QLabel* statusBlockTitle(const QString& content, QWidget* parent) { return text(content, parent, Theme::titlePixelSize, true); }

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// Label on the left, amount on the right, in the grid's next row.
void addAmountLine(QGridLayout& grid, QWidget* parent, const QString& label, const QString& amount) {
    // The row is read once, before anything is added, because the label itself makes the grid
    // grow. With rowCount() at 2 the label goes to row 2 and the count becomes 3; asking again for
    // the amount would put it one row lower than its label.
    const int row = grid.rowCount();
    grid.addWidget(text(label, parent), row, 0);
    grid.addWidget(text(withEuroSign(amount), parent), row, 1, Qt::AlignRight);
}

} // namespace

CashRegisterPosition::CashRegisterPosition(const CashRegister& cashRegister, const std::vector<Vat>& vats,
                                           QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(statusBlockTitle(QStringLiteral("CA"), this));
    column->addWidget(htAndVatLines(cashRegister, vats));
    column->addWidget(divider(this));
    column->addWidget(totalHtAndVat(cashRegister));
}

// The code is compared as exact text, so "1" matches but "01" does not and falls through to the
// two zeros at the end.
std::pair<QString, QString> CashRegisterPosition::amountsForCode(const CashRegister& cashRegister,
                                                                 const QString& code) {
    if (code == u"1")
        return {cashRegister.amountWithoutTax1, cashRegister.amountVat1};
    if (code == u"2")
        return {cashRegister.amountWithoutTax2, cashRegister.amountVat2};
    if (code == u"3")
        return {cashRegister.amountWithoutTax3, cashRegister.amountVat3};
    if (code == u"4")
        return {cashRegister.amountWithoutTax4, cashRegister.amountVat4};
    return {QStringLiteral("0"), QStringLiteral("0")};
}

QWidget* CashRegisterPosition::htAndVatLines(const CashRegister& cashRegister, const std::vector<Vat>& vats) {
    auto* lines = new QWidget(this);
    auto* rowsForHt = new QGridLayout;
    auto* rowsForVat = new QGridLayout;
    for (const Vat& vat : vats) {
        // For the code "2" this takes amountWithoutTax2 and amountVat2, giving "HT 2 : " on the
        // left and "TVA 2 : " on the right. A code such as "5" still gets its two lines, each
        // showing "0 €". Both grids receive one line per pass, so the two sides list the codes in
        // the same order.
        const auto [ht, tva] = amountsForCode(cashRegister, vat.code);
        addAmountLine(*rowsForHt, lines, QStringLiteral("HT ") + vat.code + QStringLiteral(" : "), ht);
        addAmountLine(*rowsForVat, lines, QStringLiteral("TVA ") + vat.code + QStringLiteral(" : "), tva);
    }
    // Creating the row on the lines widget installs it as that widget's layout, and addLayout then
    // makes it the owner of the two grids, which were created without a parent. The stretch
    // between them pushes the VAT grid to the right edge.
    auto* columns = new QHBoxLayout(lines);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(rowsForHt);
    columns->addStretch();
    columns->addLayout(rowsForVat);
    return lines;
}

// Both totals come from the register's own fields and are not added up from the lines above, so a
// VAT code without amounts, or one missing from the table, does not change them.
QWidget* CashRegisterPosition::totalHtAndVat(const CashRegister& cashRegister) {
    auto* totals = new QWidget(this);
    auto* row = new QHBoxLayout(totals);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(text(QStringLiteral("Total: ") + withEuroSign(cashRegister.totalWithoutTax), totals,
                        Theme::bodyTextPixelSize, true));
    row->addStretch();
    row->addWidget(text(QStringLiteral("Total: ") + withEuroSign(cashRegister.tax), totals, Theme::bodyTextPixelSize, true));
    return totals;
}

CashRegisterIncome::CashRegisterIncome(const CashRegister& cashRegister, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(statusBlockTitle(QStringLiteral("Encaissement"), this));
    column->addWidget(rowsForPaymentTypes(cashRegister));
    column->addWidget(divider(this));
    column->addWidget(text(QStringLiteral("Total: ") + withEuroSign(cashRegister.totalPayments), this), 0, Qt::AlignRight);
}

QWidget* CashRegisterIncome::rowsForPaymentTypes(const CashRegister& cashRegister) {
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    // The label column takes all the spare width, which keeps the amounts against the right edge.
    grid->setColumnStretch(0, 1);
    addAmountLine(*grid, rows, QStringLiteral("Espece: "), cashRegister.cash);
    addAmountLine(*grid, rows, QStringLiteral("Chèque: "), cashRegister.check);
    addAmountLine(*grid, rows, QStringLiteral("CB: "), cashRegister.card);
    return rows;
}

CashRegisterStatusDialog::CashRegisterStatusDialog(ControllerRegistry& registry, QWidget* screen)
    : QDialog(screen), m_registry(registry) {
    setObjectName(QStringLiteral("cashRegisterStatusDialog"));
    m_content = new QWidget(this);
    // The size is fixed before any content exists, so the window does not jump when the body takes
    // the place of the progress bar.
    m_content->setFixedSize(ModalDialog::shareOfWindow(screen, statusWidthShare, statusHeightShare));
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(innerMargin, innerMargin, innerMargin, innerMargin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);

    auto* waiting = new QProgressBar(m_content);
    waiting->setObjectName(QStringLiteral("waitingIndicator"));
    // Equal minimum and maximum make the bar a busy indicator without a percentage.
    waiting->setRange(0, 0);
    waiting->setTextVisible(false);
    waiting->setFixedSize(120, 10);
    contentLayout->addWidget(waiting, 0, Qt::AlignCenter);
    // The bar must be in m_shown before the request starts, since _showOnly deletes whatever
    // m_shown points to; that is how the bar disappears on success and on failure alike.
    m_shown = waiting;
    _load();
}

void CashRegisterStatusDialog::_load() {
    const auto showNothing = [this](const AppError& error) {
        // The dialog stays empty; the console keeps the reason.
        QTextStream(stderr) << "Statut de la caisse non lu : " << error.toString() << Qt::endl;
        _showOnly(nullptr);
    };
    m_registry.get<AppController>().refreshCashRegister(
        this,
        [this](const CashRegister& cashRegister) {
            // The body is built in full before _showOnly removes the bar, and the signal comes
            // last so that its receivers find the body already in the layout.
            _showOnly(body(cashRegister));
            Q_EMIT bodyShown();
        },
        showNothing);
}

void CashRegisterStatusDialog::_showOnly(QWidget* content) {
    // Deleting the old widget also takes it out of the layout. On the failure path content is
    // null: m_shown becomes null and the area stays empty, and a later call would still work
    // because deleting a null pointer does nothing.
    delete m_shown;
    m_shown = content;
    if (content)
        m_content->layout()->addWidget(content);
}

// Makes the body as a child of m_content but leaves placing it to _showOnly. The name set here
// lets the body be found among the dialog's children.
QWidget* CashRegisterStatusDialog::body(const CashRegister& cashRegister) {
    auto* body = new QWidget(m_content);
    body->setObjectName(QStringLiteral("cashRegisterStatusBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(statusBlockTitle(QStringLiteral("Statut de la caisse"), body));
    // The VAT table is read when the record arrives, not when the dialog opens, so the lines
    // follow the table as it stands at that moment.
    column->addWidget(new CashRegisterPosition(cashRegister, m_registry.get<VatController>().vats(), body));
    column->addSpacing(blockGap);
    column->addWidget(new CashRegisterIncome(cashRegister, body));
    column->addWidget(divider(body));
    column->addSpacing(blockGap);
    // This is the same totalPayments figure that closes the takings block, repeated in title size.
    column->addWidget(text(QStringLiteral("Total Caisse : ") + withEuroSign(cashRegister.totalPayments), body,
                           Theme::titlePixelSize, true),
                      0, Qt::AlignRight);
    // Takes up the height left over, so the blocks stay together at the top.
    column->addStretch();
    return body;
}
