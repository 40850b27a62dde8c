/*
 * Calls the given function when a client is chosen and the table has no line, checking at
 * construction and on each change of either.
 */
#include "controllers/first_line_rule.h"

#include "controllers/client_controller.h"
#include "controllers/table_controller.h"

FirstLineRule::FirstLineRule(const ClientController& client, const TableController& table,
                             std::function<void()> addLine, QObject* parent)
    : QObject(parent), m_client(client), m_table(table), m_addLine(std::move(addLine)) {
    connect(&client, &Observable::changed, this, &FirstLineRule::apply);
    connect(&table, &Observable::changed, this, &FirstLineRule::apply);
    apply();
}

void FirstLineRule::apply() {
    // The notification from addLine comes back here, and the line count, no longer 0, stops a
    // second call.
    if (m_client.client() && m_table.lineCount() == 0)
        m_addLine();
}
