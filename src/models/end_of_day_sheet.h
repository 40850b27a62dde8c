#pragma once

#include "core/json.h"
#include "core/money.h"
#include "models/drawer_count.h"

#include <QString>

#include <vector>

// A cheque of the day, as the cashier typed it from the paper for the bank deposit.
struct Cheque {
    QString number;
    QString bank;
    QString drawer;
    Money amount;

    bool operator==(const Cheque&) const = default;
};

// What the cashier records at closing for one register and one day: the counted drawer, the
// float left in it for the next day, and the cheques handed to the bank.
struct EndOfDaySheet {
    DrawerCount drawer;
    Money cashFloat;
    std::vector<Cheque> cheques;

    // The cash taken to the bank: the counted drawer less the float it keeps.
    Money cashDeposit() const { return drawer.total() - cashFloat; }
    Money chequesTotal() const;

    // {"drawer": [{"denomination": "500.00", "count": 2}, ...], "float": "150.00",
    //  "cheques": [{"number": ..., "bank": ..., "drawer": ..., "amount": "12.50"}]}.
    // Counts are keyed by their denomination, so that reading never depends on the order.
    Json toJson() const;
    // Throws AppError on anything it cannot read (an unknown denomination, an amount that is
    // not one, a missing member).
    static EndOfDaySheet fromJson(const Json& object);

    bool operator==(const EndOfDaySheet&) const = default;
};
