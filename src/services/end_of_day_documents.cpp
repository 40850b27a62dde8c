/*
 * Builds the end-of-day documents as HTML strings from the register's figures and the cashier's
 * counts. Each document function gathers rows of plain text, has table() format them and joins the
 * result to head(), with signatures() last where the paper is signed. Escaping is done in cell(),
 * head() and paragraph(), so callers must pass text without markup. An amount that is unknown or
 * unreadable does not stop a document: a text takes its place.
 */
#include "services/end_of_day_documents.h"

#include "core/date_service.h"
#include "models/cash_register.h"
#include "models/vat.h"

#include <QStringList>

#include <array>
#include <utility>

namespace EndOfDayDocuments {

namespace {

using Row = QStringList;

// `text` is escaped here, so it may hold any character; `tag` goes in as it is and must be a plain
// element name.
QString cell(const QString& text, bool number, const char* tag = "td") {
    const QString align = number ? QStringLiteral(" align=\"right\"") : QString();
    return u'<' + QLatin1String(tag) + align + u'>' + text.toHtmlEscaped() + QStringLiteral("</") + QLatin1String(tag) +
           u'>';
}

// A table whose first column is text and the others amounts; the last row is bold when it
// holds the totals.
QString table(const Row& headings, const std::vector<Row>& rows, bool lastRowIsTotal) {
    QString html = QStringLiteral(
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"border-collapse: collapse\"><tr>");
    // Headings follow the same rule as the cells, so the title of an amount column is
    // right-aligned above its figures.
    for (int column = 0; column < headings.size(); ++column)
        html += cell(headings[column], column > 0, "th");
    html += QStringLiteral("</tr>");
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // With three rows and a total, only index 2 is bold. With no rows, the table is just its
        // headings.
        const bool total = lastRowIsTotal && index + 1 == rows.size();
        html += total ? QStringLiteral("<tr style=\"font-weight: bold\">") : QStringLiteral("<tr>");
        // Each row is drawn to its own length and is not padded, so callers must give as many
        // cells as there are headings, with empty strings where nothing is shown.
        for (int column = 0; column < rows[index].size(); ++column)
            html += cell(rows[index][column], column > 0);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString head(const Header& header) {
    // The line is joined first and escaped as a whole, which covers the cashier's name.
    return QStringLiteral("<h3>Korvell</h3><h2>") + header.title.toHtmlEscaped() + QStringLiteral("</h2><p>") +
           (QStringLiteral("Caisse n° ") + QString::number(header.cashRegisterNumber) +
            QStringLiteral(" — Caissier : ") + header.cashier + QStringLiteral(" — Date : ") +
            DateService::getFormattedDate(header.day))
               .toHtmlEscaped() +
           QStringLiteral("</p>");
}

QString paragraph(const QString& text) { return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>"); }

// Not passed through paragraph(), which would escape the line breaks and spaces. A value added
// here would have to be escaped by hand.
QString signatures() {
    return QStringLiteral("<p><br/><br/>Signature du caissier : ______________________"
                          "&nbsp;&nbsp;&nbsp;&nbsp;Visa de la banque : ______________________</p>");
}

// A missing amount is written out in words, because a zero would read as a real figure.
QString optionalEuros(std::optional<Money> amount) { return amount ? euros(*amount) : QStringLiteral("inconnu"); }

} // namespace

QString euros(Money amount) { return amount.twoDecimals() + QStringLiteral(" €"); }

// A text that Money cannot parse keeps its wording and still gets the euro sign.
QString euros(const QString& serverAmount) {
    const auto amount = Money::parse(serverAmount);
    return amount ? euros(*amount) : serverAmount + QStringLiteral(" €");
}

QString salesJournal(const Header& header, const CashRegister& cashRegister, const std::vector<Vat>& vats) {
    // Pairs each amount before tax with its VAT. The order matters: the position gives the rate's
    // code, the first pair being code 1. The pointers refer to the strings of `cashRegister`,
    // which outlives them.
    const std::array<std::pair<const QString*, const QString*>, 4> amounts{{
        {&cashRegister.amountWithoutTax1, &cashRegister.amountVat1},
        {&cashRegister.amountWithoutTax2, &cashRegister.amountVat2},
        {&cashRegister.amountWithoutTax3, &cashRegister.amountVat3},
        {&cashRegister.amountWithoutTax4, &cashRegister.amountVat4},
    }};
    std::vector<Row> rows;
    for (std::size_t index = 0; index < amounts.size(); ++index) {
        // Codes are compared as text. Index 2 gives code 3: a rate of 10 with that code names the
        // row "TVA 10 %", and without a match it stays "Taux 3". If several entries share a code,
        // the last one wins.
        const QString code = QString::number(index + 1);
        QString name = QStringLiteral("Taux ") + code;
        for (const Vat& vat : vats)
            if (vat.code == code)
                name = QStringLiteral("TVA ") + vat.rate + QStringLiteral(" %");
        const auto [withoutTax, vat] = amounts[index];
        const auto ht = Money::parse(*withoutTax);
        const auto tva = Money::parse(*vat);
        // The amount with tax is computed here: 100 before tax and 20 of VAT give 120. It needs
        // both amounts readable; the other two columns are shown even when one is not.
        rows.push_back({name, euros(*withoutTax), euros(*vat),
                        ht && tva ? euros(*ht + *tva) : QStringLiteral("inconnu")});
    }
    // The totals are the register's own fields, not a sum of the rows above, so a rate shown as
    // unknown does not affect them.
    const auto totalHt = Money::parse(cashRegister.totalWithoutTax);
    const auto totalTva = Money::parse(cashRegister.tax);
    rows.push_back({QStringLiteral("Total"), euros(cashRegister.totalWithoutTax), euros(cashRegister.tax),
                    totalHt && totalTva ? euros(*totalHt + *totalTva) : QStringLiteral("inconnu")});
    return head(header) +
           table({QStringLiteral("Taux"), QStringLiteral("Montant HT"), QStringLiteral("TVA"), QStringLiteral("Montant TTC")},
                 rows, true);
}

QString paymentJournal(const Header& header, const CashRegister& cashRegister) {
    // The total too is the register's figure; nothing is added up here.
    return head(header) + table({QStringLiteral("Règlement"), QStringLiteral("Montant")},
                                {{QStringLiteral("Espèces"), euros(cashRegister.cash)},
                                 {QStringLiteral("Chèques"), euros(cashRegister.check)},
                                 {QStringLiteral("Carte bancaire"), euros(cashRegister.card)},
                                 {QStringLiteral("Total"), euros(cashRegister.totalPayments)}},
                                true);
}

QString cashSheet(const Header& header, const DrawerCount& drawer, std::optional<Money> expectedCash) {
    std::vector<Row> rows;
    // Every denomination gets a row, even with a count of 0, unlike in cashDepositSlip().
    for (int index = 0; index < DrawerCount::denominationCount; ++index)
        rows.push_back({DrawerCount::denominationLabel(index), QString::number(drawer.count(index)),
                        euros(drawer.lineTotal(index))});
    // The empty cell keeps the total in the amount column.
    rows.push_back({QStringLiteral("Total compté"), QString(), euros(drawer.total())});
    // The difference is counted minus expected, so a shortage is negative: 480 counted for 500
    // expected gives -20. It is unknown whenever the expected cash is. The second table passes
    // false because its last row is not a total.
    return head(header) +
           table({QStringLiteral("Coupure"), QStringLiteral("Nombre"), QStringLiteral("Montant")}, rows, true) +
           table({QStringLiteral("Contrôle"), QStringLiteral("Montant")},
                 {{QStringLiteral("Espèces attendues"), optionalEuros(expectedCash)},
                  {QStringLiteral("Écart"),
                   optionalEuros(expectedCash ? std::optional(drawer.total() - *expectedCash) : std::nullopt)}},
                 false) +
           signatures();
}

QString bankDepositSlip(const Header& header, const std::vector<Cheque>& cheques, std::optional<Money> chequeTakings) {
    std::vector<Row> rows;
    Money total;
    for (const Cheque& cheque : cheques) {
        rows.push_back({cheque.number, cheque.bank, cheque.drawer, euros(cheque.amount)});
        // Summed from the cheques listed. The register's cheque takings are printed below as a
        // separate figure and are not compared with this total.
        total += cheque.amount;
    }
    // Two empty cells stand under the bank and the drawer, so the total falls in the fourth
    // column. Without cheques this is the only row.
    rows.push_back({QStringLiteral("Total"), QString(), QString(), euros(total)});
    return head(header) +
           table({QStringLiteral("N° de chèque"), QStringLiteral("Banque"), QStringLiteral("Tireur"),
                  QStringLiteral("Montant")},
                 rows, true) +
           paragraph(QStringLiteral("Nombre de chèques : ") + QString::number(cheques.size())) +
           paragraph(QStringLiteral("Chèques encaissés par la caisse : ") + optionalEuros(chequeTakings)) + signatures();
}

QString cashDepositSlip(const Header& header, const EndOfDaySheet& sheet) {
    std::vector<Row> rows;
    // Denominations with a count of 0 are left out; the total is still the drawer's own.
    for (int index = 0; index < DrawerCount::denominationCount; ++index)
        if (sheet.drawer.count(index) > 0)
            rows.push_back({DrawerCount::denominationLabel(index), QString::number(sheet.drawer.count(index)),
                            euros(sheet.drawer.lineTotal(index))});
    // This is the whole drawer, including the float that is kept; the amount for the bank is in
    // the second table.
    rows.push_back({QStringLiteral("Total compté"), QString(), euros(sheet.drawer.total())});
    // In the second table, true serves to print the deposited amount in bold; that row is not the
    // sum of the one above it.
    return head(header) +
           table({QStringLiteral("Coupure"), QStringLiteral("Nombre"), QStringLiteral("Montant")}, rows, true) +
           table({QStringLiteral("Remise"), QStringLiteral("Montant")},
                 {{QStringLiteral("Fond de caisse conservé"), euros(sheet.cashFloat)},
                  {QStringLiteral("Montant remis en banque"), euros(sheet.cashDeposit())}},
                 true) +
           signatures();
}

} // namespace EndOfDayDocuments
