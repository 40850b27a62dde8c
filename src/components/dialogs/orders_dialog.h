#pragma once

#include "components/dialogs/waiting_picker_dialog.h"
#include "models/order.h"

// "Commandes en attente": a client's waiting orders, most recent first, one entry per order
// ("created at - number - total with tax €"). Choosing one loads it into the invoice entry.
class OrdersDialog final : public RecordPickerDialog<Order> {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Commandes en attente");

    OrdersDialog(ControllerRegistry& registry, std::vector<Order> orders, Load load, QWidget* screen);

    static QString entryText(const Order& order);
};
