/*
 * Builds the JSON records, parsed models and request paths of one sale to client 7, so that what a
 * fake back-office answers and what a controller is handed describe the same client. invoiceJson()
 * is the base record: unpaidInvoiceJson() replaces some of its members, and invoice() parses it
 * into a model. Amounts travel as text and ids as numbers. fillInvoiceEntry() alone changes
 * program state, through the controllers of the registry it is given.
 */
#pragma once

#include "support/back_office_answers.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/json.h"
#include "models/article.h"
#include "models/client.h"
#include "models/invoice.h"
#include "models/invoice_pending.h"
#include "gui/screen_services/table_service.h"

#include <QByteArray>
#include <QString>

// The payment flows of the main window: the records the back-office sends for them and an
// invoice entry ready to be paid.
namespace PaymentFixture {

// The final slash belongs to the path: creation is a POST to it, while a single pending invoice
// has its id after it.
inline const QString pendingCreatePath = QStringLiteral("/api/invoices-pending/");
inline const QString paymentTypesPath = QStringLiteral("/api/payment-method");
inline const QString paymentPath = QStringLiteral("/api/payment");
// The id is appended in decimal: 3 gives "/api/invoice/frominvoicepending/3".
inline QString conversionPath(qint64 pendingId) {
    return QStringLiteral("/api/invoice/frominvoicepending/") + QString::number(pendingId);
}


inline Json pendingJson(qint64 id, const QString& totalWithTax) {
    return Json{{"id", id}, {"client_id", 7}, {"total_with_tax", totalWithTax.toStdString()}, {"paid", 0},
                {"org_id", 1},  {"week", 11}};
}

// The total stays 120.00 (100.00 plus 20.00 of VAT) whatever `remainingAmount` is, so a partly
// paid invoice is one given less than 120.00 here.
inline Json invoiceJson(qint64 id, const QString& number, const QString& remainingAmount) {
    return Json{{"id", id},
                {"number", number.toStdString()},
                {"date", "03/03/2025"},
                {"total_with_tax", "120.00"},
                {"remaining_amount", remainingAmount.toStdString()},
                {"due_date", "31/03/2025"},
                {"client_id", 7},
                {"client_code", "C7"},
                {"client_name", "Boulangerie Martin"},
                {"client_siret", "12345678900011"},
                {"address", "2 rue des Fours"},
                {"country_code", "FR"},
                {"zip_code", "69001"},
                {"city", "Lyon"},
                {"currency", "EUR"},
                {"total_without_tax", "100.00"},
                {"total_vat", "20.00"}};
}

// An unpaid invoice "FA-<id>" of 02/03/2025 with its due date, total and remaining amount.
inline Json unpaidInvoiceJson(qint64 id, const QString& dueDate, const QString& totalWithTax,
                              const QString& remainingAmount) {
    // Id 12 becomes "FA-12". The amounts before tax and of VAT keep the base's 100.00 and 20.00
    // when the total is replaced.
    Json invoice = invoiceJson(id, QStringLiteral("FA-%1").arg(id), remainingAmount);
    invoice["date"] = "02/03/2025";
    invoice["due_date"] = dueDate.toStdString();
    invoice["total_with_tax"] = totalWithTax.toStdString();
    return invoice;
}

inline Invoice invoice(qint64 id, const QString& number, const QString& remainingAmount) {
    return Invoice::fromJson(invoiceJson(id, number, remainingAmount));
}

// The credit flag is sent as the number 1 or 0, not as a JSON boolean, and the balance as text.
inline Client client(bool allowedCredit, const QString& balance = QStringLiteral("0.00")) {
    return Client::fromJson(Json{{"id", 7},
                                 {"code", "C7"},
                                 {"name", "Boulangerie Martin"},
                                 {"city", "Lyon"},
                                 {"balance", balance.toStdString()},
                                 {"allowed_credit", allowedCredit ? 1 : 0}});
}

// The client chosen and one article line of 45.00 € with tax: the entry F12 can save.
inline void fillInvoiceEntry(ControllerRegistry& registry, const Client& chosen) {
    registry.get<ClientController>().selectClient(chosen);
    ArticleLinePtr line = TableService(registry).addNewLine();
    // The quantity is in the line before the article is put on it. With 3 at 12.50 the line is
    // 37.50 before tax, and 20 % VAT adds 7.50, which gives the 45.00.
    line->quantityBuffer.setText(QStringLiteral("3"));
    registry.get<TableController>().updateLine(
        *line, Article{QStringLiteral("1"), QStringLiteral("Baguette"), QStringLiteral("12.50"), QStringLiteral("A1"),
                       1, Vat{QStringLiteral("20.00"), QStringLiteral("4")}});
}

} // namespace PaymentFixture
