/*
 * Reads a rebate with its cascade steps from JSON and gives their text forms. Each step goes
 * through CascadeRebate::fromJson, so one malformed step throws and refuses the whole rebate.
 */
#include "models/rebate.h"

#include "models/json_reader.h"

using namespace JsonReader;

CascadeRebate CascadeRebate::fromJson(const Json& object) {
    expectObject(object, "CascadeRebate");
    CascadeRebate step;
    // Never fails on this member: a missing or null id becomes an empty text.
    step.id = anyValueText(object, "id");
    step.rebateId = requiredInteger(object, "rebate_id");
    step.amount = requiredText(object, "amount");
    return step;
}

QString CascadeRebate::toString() const {
    return QStringLiteral("CascadeRebate{Rebate_id: ") + id + QStringLiteral(", rebate_id: ")
        + QString::number(rebateId) + QStringLiteral(", amount: ") + amount + QStringLiteral("}");
}

Rebate Rebate::fromJson(const Json& object) {
    expectObject(object, "Rebate");
    Rebate rebate;
    rebate.id = requiredInteger(object, "id");
    rebate.code = requiredText(object, "code");
    rebate.amount = requiredText(object, "amount");
    // Stays absent for a missing or null member, while [] gives an empty vector.
    rebate.cascadeRebates = optionalList<CascadeRebate>(object, "cascade_rebates");
    return rebate;
}

QString Rebate::toString() const {
    return QStringLiteral("Rebate{Rebate_id: ") + QString::number(id) + QStringLiteral(", code: ") + code
        + QStringLiteral(", amount: ") + amount + QStringLiteral("}");
}
