#pragma once

#include "authenticator.h"
#include "catalogue_repository.h"
#include "clock.h"
#include "money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QVariantList>

#include <optional>

class Database;

// The shop's single cash register (number 1) for the current day: its sales per VAT code
// (invoices issued today), its takings per payment method (payments taken today) and the
// day's cost lines with the cost catalogue they are picked from.
class CashRegisterService
{
public:
    static constexpr qint64 registerId = 1;

    CashRegisterService(const Database &database, Clock clock);

    std::optional<QJsonObject> cashRegister(qint64 id, const SessionUser &cashier) const;

    QJsonArray todayCostLines() const;
    QJsonArray costCatalogue() const;
    // Replaces today's cost lines with the rows received (all of them, or none on a refusal).
    void replaceTodayCosts(const QJsonValue &rows) const;

private:
    struct CostRow;
    std::optional<CostRow> readCostRow(const QJsonObject &row, int position) const;
    // The sums of the first `columns` columns over the rows `select` gives.
    QList<money::WideCents> columnSums(const QString &select, const QVariantList &values, int columns) const;

    const Database &m_database;
    Clock m_clock;
    CatalogueRepository m_catalogue;
};
