#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

// Renders an invoice as an A4 PDF document: the shop, the client, the lines, the VAT per code
// and the totals. Takes the invoice and its lines as the API writes them.
class InvoicePdf
{
public:
    static QByteArray render(const QJsonObject &invoice, const QJsonArray &lines);
};
