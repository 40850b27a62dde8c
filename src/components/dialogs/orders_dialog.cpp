/*
 * Hands a client's orders to RecordPickerDialog, with the function that writes an entry and the
 * question about replacing the current invoice.
 */
#include "components/dialogs/orders_dialog.h"

#include "components/dialogs/override_dialog.h"

OrdersDialog::OrdersDialog(ControllerRegistry& registry, std::vector<Order> orders, Load load, QWidget* screen)
    : RecordPickerDialog(registry, titleText, OverrideDialog::orderQuestion, std::move(orders), &OrdersDialog::entryText,
                         std::move(load), screen) {}

QString OrdersDialog::entryText(const Order& order) {
    // The fields are joined as received, without reformatting.
    return order.createdAt + QStringLiteral(" - ") + order.number + QStringLiteral(" - ") + order.totalWithTax +
           QStringLiteral(" €");
}
