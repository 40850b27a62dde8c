#pragma once

#include "catalogue_repository.h"
#include "pricing.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>

class Database;

enum class DocumentKind { Order, Pending, Invoice };

struct NewLine
{
    ArticleFacts article;
    qint64 quantity = 0;
    double unitPrice = 0;
};

// The lines and the stored totals shared by orders, pending invoices and invoices.
class DocumentLines
{
public:
    explicit DocumentLines(const Database &database);

    // Prices the lines for the client's rebate, replaces the document's lines with them and
    // stores the document's totals. A total with tax beyond the largest amount is refused (400),
    // to be rolled back by the caller's transaction.
    DocumentTotals replace(DocumentKind kind, qint64 documentId, const QList<NewLine> &lines,
                           const std::optional<RebateRates> &rebate, const QString &createdAt) const;
    // Copies lines and totals as they were priced: an invoice keeps its pending invoice's prices.
    void copy(DocumentKind from, qint64 fromId, DocumentKind to, qint64 toId) const;

    QJsonArray json(DocumentKind kind, qint64 documentId, const QJsonObject &extraMembers) const;

    // The totals columns, to select with the document ("d." prefixed), read by totalsJson.
    static QString totalsColumns();
    // Total members of a document row whose totals columns start at firstColumn.
    static QJsonObject totalsJson(const QSqlQuery &row, int firstColumn, bool perVatCode);
    static qint64 totalWithTax(const QSqlQuery &row, int firstColumn);

private:
    void storeTotals(DocumentKind kind, qint64 documentId, const DocumentTotals &totals) const;

    const Database &m_database;
};
