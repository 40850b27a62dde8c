#include "services/rebate_service.h"

#include "core/number_text.h"

double RebateService::parseString(const QString& text) {
    return NumberText::parseNumber(NumberText::cutToTwoDecimals(text));
}

double RebateService::parseDouble(double x) {
    return parseString(NumberText::fromDouble(x));
}

QString RebateService::applyRebate(const QString& price, const Rebate& rebate) {
    // The rebate amount is read before the price, so a bad amount is the error reported first.
    const double rate = parseString(rebate.amount) / 100;
    double net = parseDouble(parseString(price) * (1 - rate));
    if (rebate.cascadeRebates) {
        for (const CascadeRebate& step : *rebate.cascadeRebates)
            net = parseDouble(net * (1 - parseString(step.amount) / 100));
    }
    return NumberText::fromDouble(net);
}
