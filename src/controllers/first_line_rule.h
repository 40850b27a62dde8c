#pragma once

#include <QObject>

#include <functional>

class ClientController;
class TableController;

// Once a client is chosen, the invoice being entered has a line to type in: whenever the client
// or the table changes and a client is chosen over an empty table, `addLine` appends a line
// through the table, which tells its watchers (the grid draws the new row from that).
class FirstLineRule final : public QObject {
    Q_OBJECT
public:
    // Applied at once, then on every change. `addLine` must add a line and notify.
    FirstLineRule(const ClientController& client, const TableController& table, std::function<void()> addLine,
                  QObject* parent = nullptr);

private:
    void apply();

    const ClientController& m_client;
    const TableController& m_table;
    std::function<void()> m_addLine;
};
