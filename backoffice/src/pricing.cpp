#include "pricing.h"

#include "money.h"

double Pricing::netUnitPrice(double unitPrice, const std::optional<RebateRates> &rebate)
{
    if (!rebate)
        return unitPrice;
    const double rate = money::cutToTwoDecimals(rebate->amount) / 100.0;
    const double price = money::cutToTwoDecimals(money::shortestText(unitPrice));
    double net = money::cutToTwoDecimals(money::shortestText(price * (1 - rate)));
    for (const QString &step : rebate->cascadeAmounts) {
        const double stepRate = money::cutToTwoDecimals(step) / 100.0;
        net = money::cutToTwoDecimals(money::shortestText(net * (1 - stepRate)));
    }
    return net;
}

PricedLine Pricing::priceLine(const LineToPrice &line, const std::optional<RebateRates> &rebate)
{
    PricedLine priced;
    priced.netUnitPrice = netUnitPrice(line.unitPrice, rebate);
    // The unit count is formed as an integer first, as on the cash desk.
    const qint64 units = line.quantity * line.salesPackaging;
    priced.totalWithoutTaxCents = money::roundToCents(priced.netUnitPrice * double(units));
    return priced;
}

DocumentTotals Pricing::totals(const QList<LineToPrice> &lines, const QList<PricedLine> &priced)
{
    DocumentTotals totals;
    QMap<QString, qint64> rateByCode;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        totals.withoutTaxByVatCode[lines[i].vatCode] += priced[i].totalWithoutTaxCents;
        rateByCode[lines[i].vatCode] = lines[i].vatRateHundredths;
    }
    // Cents × hundredths of a percent are millionths of a euro: the VAT and the total with tax
    // are summed exactly there and rounded once, as the cash desk's panel shows them. The total
    // with tax is not the sum of the rounded VATs (that sum can be a cent away from the panel).
    money::WideCents withTaxMillionths = 0;
    for (auto it = totals.withoutTaxByVatCode.cbegin(); it != totals.withoutTaxByVatCode.cend(); ++it) {
        const money::WideCents vatMillionths = money::WideCents(it.value()) * rateByCode.value(it.key());
        totals.vatByVatCode[it.key()] = money::roundAsShown(vatMillionths);
        totals.totalWithoutTax += it.value();
        withTaxMillionths += money::WideCents(it.value()) * 10000 + vatMillionths;
    }
    totals.totalVat = money::roundAsShown(withTaxMillionths) - totals.totalWithoutTax;
    return totals;
}
