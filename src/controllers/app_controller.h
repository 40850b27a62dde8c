#pragma once

#include "core/app_error.h"
#include "core/observable.h"
#include "models/cash_register.h"

#include <QPointer>

#include <functional>
#include <optional>

class ControllerRegistry;

// The program-wide state of the cash desk: the progress flag of the main window and the state
// of the day's cash register.
class AppController final : public Observable {
    Q_OBJECT
public:
    // The register this cash desk opens; nothing in the client chooses another one.
    static constexpr qint64 openedCashRegisterNumber = 1;

    using Failed = std::function<void(const AppError&)>;

    explicit AppController(ControllerRegistry& registry);

    // The progress bar shows while a flow holds a Busy.
    bool loading() const { return m_busyFlows > 0; }

    // Held by a flow while it waits for the server: the progress bar goes off when the last one
    // is dropped, on whatever path the flow ends. One may outlive the controller (a callback
    // still queued when the program ends): it then does nothing.
    class Busy final {
    public:
        explicit Busy(AppController& app);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        QPointer<AppController> m_app;
    };

    bool cashRegisterOpen() const { return m_cashRegisterOpen; }
    // Set once the day's cash register is open; nothing closes it again during a run.
    void setCashRegisterOpen();

    const std::optional<qint64>& cashRegisterNumber() const { return m_cashRegisterNumber; }
    // Does not notify: the opening notifies once, through setCashRegisterOpen().
    void setCashRegisterNumber(qint64 number);

    const std::optional<CashRegister>& cashRegister() const { return m_cashRegister; }
    // Does not notify: a refreshed record is read by whoever asked for it.
    void setCashRegister(CashRegister cashRegister);

    // Reads the day's register from the server, keeps it with its number and marks it open
    // (the root screen follows). The request is tied to `context`.
    void openCashRegister(QObject* context, Failed onFailed);
    // Reads the day's register again and keeps it; onRead gets the record kept.
    void refreshCashRegister(QObject* context, std::function<void(const CashRegister&)> onRead,
                             Failed onFailed);

    // Starts a new invoice: resets every invoice and payment controller, then notifies.
    void resetInvoice();

private:
    ControllerRegistry& m_registry;
    int m_busyFlows = 0;
    bool m_cashRegisterOpen = false;
    std::optional<qint64> m_cashRegisterNumber;
    std::optional<CashRegister> m_cashRegister;
};
