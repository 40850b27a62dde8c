#pragma once

#include "controllers/app_controller.h"
#include "core/app_error.h"
#include "core/money.h"
#include "core/observable.h"
#include "models/cash_register.h"

#include <memory>
#include <optional>

class ControllerRegistry;

// The day's figures the end-of-day documents stand on, read from the back-office: the cash
// register with its totals, and the costs paid out of the drawer during the day. load() sends
// both requests; the progress bar shows until both have answered. What the drawer should hold
// is the register's cash takings less those costs.
class RegisterDayFigures final : public Observable {
    Q_OBJECT
public:
    explicit RegisterDayFigures(ControllerRegistry& registry, QObject* parent = nullptr);
    ~RegisterDayFigures() override;

    // Reads the register and the day's costs again; the previous figures stay until then.
    void load();

    bool loading() const { return m_waiting > 0; }
    // The last failure of a request, or of reading an amount it gave; cleared by load().
    const std::optional<AppError>& error() const { return m_error; }
    const std::optional<CashRegister>& cashRegister() const { return m_cashRegister; }

    // The register's cash takings less the day's costs: the cash the drawer should hold.
    std::optional<Money> expectedCash() const;
    // The register's cheque takings.
    std::optional<Money> chequeTakings() const;

private:
    void _answered();
    void _fail(const AppError& error);

    ControllerRegistry& m_registry;
    std::unique_ptr<AppController::Busy> m_busy;
    int m_waiting = 0;
    std::optional<AppError> m_error;
    std::optional<CashRegister> m_cashRegister;
    std::optional<Money> m_costsTotal;
};
