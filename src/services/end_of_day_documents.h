#pragma once

#include "core/money.h"
#include "models/end_of_day_sheet.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

struct CashRegister;
struct Vat;

// The printable end-of-day documents, as rich text (the subset of HTML that QTextDocument
// lays out): the dialogs show it, the printer and the PDF writer lay it out on A4. Each starts
// with the shop's header (register number, cashier, date), holds its figures in a table and,
// for the deposit slips, ends with the lines the cashier and the bank sign. Amounts are shown
// with two decimals and " €".
namespace EndOfDayDocuments {

struct Header {
    QString title;
    qint64 cashRegisterNumber = 0;
    QString cashier;
    QDate day;
};

// Before tax, VAT and with tax for each of the register's four VAT rates (named by the rates of
// `vats`, by their code otherwise), then the totals the register gives.
QString salesJournal(const Header& header, const CashRegister& cashRegister, const std::vector<Vat>& vats);
// The takings by payment type and their total.
QString paymentJournal(const Header& header, const CashRegister& cashRegister);
// The drawer counted by denomination, its total, and beside it the cash expected and the
// difference when they are known.
QString cashSheet(const Header& header, const DrawerCount& drawer, std::optional<Money> expectedCash);
// The cheques handed to the bank, their count and total, and the register's cheque takings
// when known.
QString bankDepositSlip(const Header& header, const std::vector<Cheque>& cheques, std::optional<Money> chequeTakings);
// The notes and coins handed to the bank: the drawer's denominations that were counted, the
// total counted, the float kept and the amount deposited.
QString cashDepositSlip(const Header& header, const EndOfDaySheet& sheet);

// An amount of the server as shown on the documents: two decimals and " €"; a text that is not
// an amount is shown as received.
QString euros(const QString& serverAmount);
QString euros(Money amount);

} // namespace EndOfDayDocuments
