#pragma once

#include "core/observable.h"
#include "models/vat.h"

#include <vector>

class ControllerRegistry;

// The VAT table of the cash desk: empty at start, filled from the back-office each time the
// main window is created, read by the invoice totals and the cash register position.
class VatController final : public Observable {
    Q_OBJECT
public:
    explicit VatController(ControllerRegistry& registry);

    const std::vector<Vat>& vats() const { return m_vats; }
    // Replaces the table and notifies.
    void setVats(std::vector<Vat> vats);

    // Fetches the table and replaces this one when the answer arrives (unless `context` is gone
    // by then). A failed fetch changes nothing and shows nothing to the cashier: the per-rate
    // totals simply stay on the previous table.
    void populateVats(QObject* context);

private:
    ControllerRegistry& m_registry;
    std::vector<Vat> m_vats;
};
