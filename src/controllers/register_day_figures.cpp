/*
 * Two independent requests fill the register and the costs total. Each outcome ends in
 * _answered(), failures passing through _fail() first, which counts m_waiting down and tells the
 * watchers. The derived figures are not stored: they are worked out on each call from what has
 * arrived so far.
 */
#include "controllers/register_day_figures.h"

#include "api/api_service.h"
#include "core/controller_registry.h"
#include "models/cash_register_line.h"

namespace {

// A cost amount as the costs dialog sent it: typed, so possibly with a decimal comma.
Money costAmount(const CashRegisterLine& line) {
    // An absent or blank amount adds nothing to the total; a text that cannot be read throws, so
    // the costs are never silently understated.
    if (!line.amount || line.amount->trimmed().isEmpty())
        return {};
    if (const auto amount = Money::parse(typedAmountText(*line.amount)))
        return *amount;
    throw AppError(QStringLiteral("Montant du frais ") + line.costCode + QStringLiteral(" illisible : ") + *line.amount);
}

} // namespace

RegisterDayFigures::RegisterDayFigures(ControllerRegistry& registry, QObject* parent)
    : Observable(parent), m_registry(registry) {}

RegisterDayFigures::~RegisterDayFigures() = default;

void RegisterDayFigures::load() {
    // A second call during a load would set the count back to 2 while the first answers are still
    // due.
    if (loading())
        return;
    m_error.reset();
    // Set before the requests go out, so that a first answer, however early, leaves one to wait
    // for.
    m_waiting = 2;
    m_busy = std::make_unique<AppController::Busy>(m_registry.get<AppController>());
    notifyListeners();
    const auto failed = [this](const AppError& error) { _fail(error); };
    m_registry.get<AppController>().refreshCashRegister(
        this,
        [this](const CashRegister& cashRegister) {
            m_cashRegister = cashRegister;
            _answered();
        },
        failed);
    m_registry.get<ApiService>().getCurrentCashRegisterLines(
        this,
        [this](std::vector<CashRegisterLine> lines) {
            try {
                Money total;
                // Summed in a local: an unreadable line leaves the previous m_costsTotal whole.
                for (const CashRegisterLine& line : lines)
                    total += costAmount(line);
                m_costsTotal = total;
                _answered();
            } catch (const AppError& error) {
                _fail(error);
            }
        },
        failed);
}

void RegisterDayFigures::_fail(const AppError& error) {
    m_error = error;
    _answered();
}

void RegisterDayFigures::_answered() {
    if (--m_waiting == 0)
        m_busy.reset();
    notifyListeners();
}

std::optional<Money> RegisterDayFigures::expectedCash() const {
    // Absent until both figures are known. With takings of 500 and costs of 20, the result is 480.
    if (!m_cashRegister || !m_costsTotal)
        return std::nullopt;
    const auto cash = Money::parse(m_cashRegister->cash);
    return cash ? std::optional(*cash - *m_costsTotal) : std::nullopt;
}

std::optional<Money> RegisterDayFigures::chequeTakings() const {
    return m_cashRegister ? Money::parse(m_cashRegister->check) : std::nullopt;
}
