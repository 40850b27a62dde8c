#pragma once

#include "core/observable.h"
#include "models/cash_register.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ControllerRegistry;

// The program-wide state of the cash desk: the progress flag of the main window, the state of
// the day's cash register, and the main window's handle over which dialogs are opened.
class AppController : public Observable {
    Q_OBJECT
public:
    explicit AppController(ControllerRegistry& registry);

    bool loading() const { return m_loading; }
    void setLoading(bool loading);

    bool cashRegisterOpen() const { return m_cashRegisterOpen; }
    // Set once the day's cash register is open; nothing closes it again during a run.
    void setCashRegisterOpen();

    const std::optional<qint64>& cashRegisterNumber() const { return m_cashRegisterNumber; }
    // Does not notify: the opening notifies once, through setCashRegisterOpen().
    void setCashRegisterNumber(qint64 number);

    const std::optional<CashRegister>& cashRegister() const { return m_cashRegister; }
    // Does not notify: a refreshed record is read by whoever asked for it.
    void setCashRegister(CashRegister cashRegister);

    // The main window's place in the screen tree; null until the main window exists.
    QWidget* homeContext() const { return m_homeContext; }
    void setHomeContext(QWidget* homeContext);

    // Starts a new invoice: resets every invoice and payment controller, then notifies.
    void resetInvoice();

private:
    ControllerRegistry& m_registry;
    bool m_loading = false;
    bool m_cashRegisterOpen = false;
    std::optional<qint64> m_cashRegisterNumber;
    std::optional<CashRegister> m_cashRegister;
    QPointer<QWidget> m_homeContext;
};
