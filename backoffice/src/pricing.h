#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// A client's rebate: a rate in percent and the cascade steps applied after it, in order.
struct RebateRates
{
    QString amount;
    QStringList cascadeAmounts;
};

struct LineToPrice
{
    double unitPrice = 0;  // price of one unit before rebate and tax
    qint64 quantity = 0;   // in sales packages; negative on a line that cancels another
    qint64 salesPackaging = 1;
    QString vatCode;
    qint64 vatRateHundredths = 0;
};

struct PricedLine
{
    double netUnitPrice = 0;
    qint64 totalWithoutTaxCents = 0;
};

struct DocumentTotals
{
    QMap<QString, qint64> withoutTaxByVatCode;
    QMap<QString, qint64> vatByVatCode;
    qint64 totalWithoutTax = 0;
    qint64 totalVat = 0;  // may differ by a cent from the sum of the rounded VATs per code
    qint64 totalWithTax() const { return totalWithoutTax + totalVat; }
};

// Prices documents the way the cash desk shows them while typing: the rebate and each cascade
// step are cut to two decimals, the line total is rounded to cents, and VAT is computed on the
// total without tax of each VAT code. The total with tax is the exact sum over the codes of
// their totals with tax, rounded once; the total VAT is what it adds to the total without tax.
class Pricing
{
public:
    static double netUnitPrice(double unitPrice, const std::optional<RebateRates> &rebate);
    static PricedLine priceLine(const LineToPrice &line, const std::optional<RebateRates> &rebate);
    static DocumentTotals totals(const QList<LineToPrice> &lines, const QList<PricedLine> &priced);
};
