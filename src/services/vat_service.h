#pragma once

#include "models/vat.h"

#include <vector>

class QObject;

// The VAT table shared by the whole program: empty at start, filled from the back-office each
// time the main window is created, read by the invoice totals and the cash register position.
// Process-wide; tests replace or clear it with setVats and reset.
class VatService {
public:
    VatService() = delete;

    static const std::vector<Vat>& vats();
    static void setVats(std::vector<Vat> vats);
    // Back to the empty table of start-up.
    static void reset();

    // Fetches the table and replaces the shared one when the answer arrives (unless `context`
    // is gone by then). A failed fetch changes nothing and shows nothing to the cashier: the
    // per-rate totals simply stay on the previous table.
    static void populateVats(QObject* context);
};
