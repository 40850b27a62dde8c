/*
 * Runs one opening as a chain of callbacks, in which each server answer starts the next step.
 * m_busy is both the progress bar's hold and the mark that a chain is running: open() creates it
 * and _finish() drops it. m_onConsent parks the rest of the chain while the question is shown, and
 * answerOverride() resumes it or ends the opening. Signals that end an opening go out after
 * _finish(), so a slot may call open() again at once.
 */
#include "controllers/board_card_opening.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "controllers/custom_tab_controller.h"
#include "controllers/deferred_busy_release.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "services/waiting_work_loader.h"

#include <utility>

// The release is taken first, so that it and the controller outlive this object.
BoardCardOpening::BoardCardOpening(ControllerRegistry& registry, QObject* parent)
    : QObject(parent), m_registry(registry), m_release(registry.get<DeferredBusyRelease>()),
      m_app(registry.get<AppController>()) {}

BoardCardOpening::~BoardCardOpening() {
    // The answers still on their way die with this object; the progress bar must not stay on.
    // It goes off later: this object may be going with the whole window, and the window's bar
    // would be told while half destroyed.
    m_release.releaseLater(std::move(m_busy));
}

void BoardCardOpening::open(const BoardCard& card) {
    // m_busy is also held while the question waits, so a second card cannot replace the step
    // parked in m_onConsent.
    if (isOpening())
        return;
    m_busy = std::make_unique<AppController::Busy>(m_app);
    if (card.kind == BoardCard::Kind::Orders) {
        const qint64 clientId = card.client->id;
        // Counts the orders the card was drawn with: one asks now and passes true so that the
        // question is not put twice, while three go straight to the fetch with false.
        if (card.client->orders->size() == 1)
            _askThen([this, clientId] { _openOrders(clientId, true); });
        else
            _openOrders(clientId, false);
        return;
    }
    // The pending invoices are copied because the answer may come after open() has returned and
    // `card` is gone.
    auto proceed = [this, pendings = card.pendings] { _openPendings(pendings); };
    if (card.pendings.size() == 1)
        _askThen(std::move(proceed));
    else
        proceed();
}

void BoardCardOpening::_askThen(std::function<void()> proceed) {
    if (m_registry.get<TableController>().isEmpty()) {
        proceed();
        return;
    }
    m_onConsent = std::move(proceed);
    Q_EMIT overrideAsked();
}

void BoardCardOpening::answerOverride(bool replace) {
    // Emptied before the step runs, so asking() is already false then and a second answer finds
    // nothing to run.
    const std::function<void()> proceed = std::exchange(m_onConsent, {});
    if (!proceed)
        return;
    if (replace)
        proceed();
    else
        _finish();
}

void BoardCardOpening::_openOrders(qint64 clientId, bool overrideChecked) {
    m_registry.get<ApiService>().getOrdersByClient(
        this, clientId,
        [this, clientId, overrideChecked](std::vector<Order> orders) {
            if (orders.empty()) {
                _notFound();
                return;
            }
            // Read before the move below takes the orders out of the vector.
            const bool single = orders.size() == 1;
            auto selectThenOpen = [this, clientId, orders = std::move(orders)] {
                _selectClientThen(clientId, [this, orders] {
                    // The fresh count decides: a card drawn with one order whose client now has
                    // two ends in the picker.
                    if (orders.size() == 1) {
                        m_registry.get<WaitingWorkLoader>().loadOrder(
                            this, orders.front(), [this] { _showInvoice(); }, _failed());
                        return;
                    }
                    _finish();
                    Q_EMIT ordersToPick(orders);
                });
            };
            // The card stood for several orders and asked nothing, but one is left: it loads at
            // once, so the question comes now. Several left: the picker asks on a choice.
            if (single && !overrideChecked)
                _askThen(std::move(selectThenOpen));
            else
                selectThenOpen();
        },
        _failed());
}

void BoardCardOpening::_openPendings(std::vector<InvoicePending> pendings) {
    // The card must hold at least one pending invoice; the first one's client is selected for all
    // of them.
    const qint64 clientId = pendings.front().clientId;
    _selectClientThen(clientId, [this, pendings = std::move(pendings)] {
        if (pendings.size() == 1) {
            _loadThenShowInvoice(pendings.front());
            return;
        }
        _finish();
        Q_EMIT pendingInvoicesToPick(pendings);
    });
}

void BoardCardOpening::_selectClientThen(qint64 clientId, std::function<void()> selected) {
    m_registry.get<ApiService>().getClient(
        this, clientId,
        [this, selected = std::move(selected)](std::optional<Client> client) {
            if (!client) {
                _notFound();
                return;
            }
            m_registry.get<ClientController>().selectClient(*client);
            m_registry.get<FocusController>().setClientChosen(true);
            selected();
        },
        _failed());
}

void BoardCardOpening::_loadThenShowInvoice(const InvoicePending& pending) {
    // This load reports failure by throwing, where loadOrder() takes a callback; catching it here
    // gives both the same ending, with the progress bar off.
    try {
        m_registry.get<WaitingWorkLoader>().load(pending);
    } catch (const AppError& error) {
        _failed()(error);
        return;
    }
    _showInvoice();
}

void BoardCardOpening::_showInvoice() {
    m_registry.get<CustomTabController>().navigateToInvoice();
    _finish();
}

void BoardCardOpening::_notFound() {
    _finish();
    Q_EMIT notFound();
}

std::function<void(const AppError&)> BoardCardOpening::_failed() {
    return [this](const AppError& error) {
        _finish();
        Q_EMIT failed(error);
    };
}

// m_onConsent needs no clearing here: no step runs while the question waits, and answerOverride()
// empties it first.
void BoardCardOpening::_finish() { m_busy.reset(); }
