/*
 * Builds the card's text from a client's pending invoices, taking the name, code and date from the
 * first, so the list's order decides what is shown. Missing optional fields become empty text.
 */
#include "components/cards/client_pending_card.h"

CardText ClientPendingCard::text(const std::vector<InvoicePending>& pendings) {
    const InvoicePending& first = pendings.front();
    CardText card{first.clientName.value_or(QString()), first.clientCode.value_or(QString()),
                  {CardTextLine{{{QStringLiteral("Date : ") + first.date.value_or(QString())}}}}};
    if (pendings.size() == 1) {
        card.lines.push_back(CardTextLine{{{QStringLiteral("N° facture : ") + first.invoiceNumber.value_or(QString())}}});
        card.lines.push_back(
            CardTextLine{{{QStringLiteral("T.T.C : ")}, {first.totalWithTax + QStringLiteral(" €"), true}}, true});
    } else {
        // Only the count is bold: three invoices give a bold "3 " before the plain words.
        card.lines.push_back(CardTextLine{
            {{QString::number(pendings.size()) + QStringLiteral(" "), true}, {QStringLiteral("factures en attentes")}},
            true});
    }
    return card;
}
