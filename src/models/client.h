#pragma once

#include "core/json.h"
#include "models/invoice_pending.h"
#include "models/order.h"
#include "models/rebate.h"
#include "models/store.h"

#include <QString>

#include <optional>
#include <vector>

// A client business of the back-office, with, depending on the request, its stores and
// rebate or its waiting orders and pending invoices.
struct Client {
    qint64 id = 0;
    QString code;
    QString name;
    QString city;
    std::optional<QString> email;
    std::optional<QString> siret;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> zipCode;
    std::optional<QString> lastInvoiceDate;
    std::optional<QString> lastPaymentDate;
    QString balance = QStringLiteral("0.0");
    std::optional<std::vector<Order>> orders;
    std::optional<std::vector<Store>> stores;
    bool allowedCredit = false;
    std::optional<QString> discountRate;
    std::optional<std::vector<InvoicePending>> invoicesPending;
    std::optional<Rebate> rebate;

    static Client fromJson(const Json& object);
    QString toString() const;
};
