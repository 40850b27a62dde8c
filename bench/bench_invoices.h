#pragma once

// Invoices as the back-office sends them, for the benchmarks that read a client's unpaid
// invoices.

#include "core/json.h"

#include <QByteArray>
#include <QLatin1Char>
#include <QString>

namespace BenchInvoices {

// A client's unpaid invoices in the detailed payment screen's benchmark; about 0.9 MB.
inline constexpr int unpaidCount = 2000;

// The i-th invoice of client 7, with every member the back-office sends.
inline Json invoice(int i) {
    const std::string number = QStringLiteral("FA2026-%1").arg(i, 6, 10, QLatin1Char('0')).toStdString();
    return Json{{"id", 1000 + i},
                {"number", number},
                {"date", "01/03/2026"},
                {"total_with_tax", "120.00"},
                {"remaining_amount", "80.00"},
                {"due_date", "31/03/2026"},
                {"client_id", 7},
                {"client_code", "C7"},
                {"client_name", "Boulangerie Martin"},
                {"client_siret", ""},
                {"address", ""},
                {"country_code", "FR"},
                {"zip_code", "69002"},
                {"city", "Lyon"},
                {"currency", "EUR"},
                {"total_without_tax", "100.00"},
                {"total_vat", "20.00"}};
}

// The answer listing the first `count` invoices.
inline QByteArray answer(int count) {
    Json invoices = Json::array();
    for (int i = 0; i < count; ++i)
        invoices.push_back(invoice(i));
    return QByteArray::fromStdString(invoices.dump());
}

} // namespace BenchInvoices
