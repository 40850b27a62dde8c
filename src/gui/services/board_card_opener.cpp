/*
 * Chains the server requests that bring a board card into the invoice entry, each step started
 * from the answer to the one before. m_busy is both the hold on the progress bar and the lock
 * against a second opening, so a path that ends without reaching _finish, directly or through
 * _notFound or _failed, would block later cards. The client is selected before an invoice is
 * loaded or a picker opens. Requests take this object as their context, and the override question
 * checks a QPointer instead.
 */
#include "gui/services/board_card_opener.h"

#include "components/dialogs/override_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/custom_tab_controller.h"
#include "controllers/deferred_busy_release.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/services/invoice_dialogs_service.h"
#include "gui/services/invoice_entry_loader.h"
#include "gui/services/snackbar_service.h"

BoardCardOpener::BoardCardOpener(ControllerRegistry& registry, QWidget* host, QObject* parent)
    : QObject(parent), m_registry(registry), m_host(host) {}

BoardCardOpener::~BoardCardOpener() {
    // The answers still on their way die with this object; the progress bar must not stay on.
    // It goes off later: this object may be going with the whole window, and the window's bar
    // would be told while half destroyed.
    if (m_busy)
        m_registry.get<DeferredBusyRelease>().releaseLater(std::move(m_busy));
}

void BoardCardOpener::open(const BoardCard& card) {
    if (m_busy)
        return;
    m_busy = std::make_unique<AppController::Busy>(m_registry.get<AppController>());
    if (card.kind == BoardCard::Kind::Orders) {
        // An orders card must carry a client with its orders; both are read here without a check.
        // With one order the question comes first and `true` is passed on; with three, `false` is
        // passed and the fresh list decides.
        const qint64 clientId = card.client->id;
        if (card.client->orders->size() == 1)
            _checkOverride([this, clientId] { _handleClientEnterKey(clientId, true); });
        else
            _handleClientEnterKey(clientId, false);
        return;
    }
    // The pending invoices are copied, since the answer to the question may come after the
    // caller's card is gone.
    const auto proceed = [this, pendings = card.pendings] { _handlePendingEnterKey(pendings); };
    if (card.pendings.size() == 1)
        _checkOverride(proceed);
    else
        proceed();
}

void BoardCardOpener::_checkOverride(std::function<void()> proceed) {
    // `proceed` holds a plain pointer to this object, so the QPointer has to be tested before it
    // runs. Declining must call _finish, or the opening would stay under way.
    const QPointer<BoardCardOpener> self(this);
    // The board asks with the orders' text for both kinds of card.
    OverrideDialog::checkOverride(m_host, m_registry.get<TableController>(), OverrideDialog::orderQuestion,
                                  [self, proceed = std::move(proceed)](bool replace) {
                                      if (!self)
                                          return;
                                      if (replace)
                                          proceed();
                                      else
                                          self->_finish();
                                  });
}

void BoardCardOpener::_handleClientEnterKey(qint64 clientId, bool overrideChecked) {
    m_registry.get<ApiService>().getOrdersByClient(
        this, clientId,
        [this, clientId, overrideChecked](std::vector<Order> orders) {
            if (orders.empty()) {
                _notFound();
                return;
            }
            // Read before the list is moved into the lambda below; afterwards `orders` could no
            // longer be relied on for its size.
            const bool single = orders.size() == 1;
            auto selectThenOpen = [this, clientId, orders = std::move(orders)] {
                _selectClientThen(clientId, [this, orders] {
                    if (orders.size() == 1) {
                        _openInvoiceAndNavigateBack(orders.front());
                        return;
                    }
                    // The opening ends before the picker shows: the picker loads its own choice,
                    // and the callback only has to switch to the invoice tab.
                    _finish();
                    m_registry.get<InvoiceDialogsService>().showOrdersDialog(m_host, orders,
                                                                             [this] { _showInvoiceTab(); });
                });
            };
            // The card stood for several orders and asked nothing, but one is left: it loads at
            // once, so the question comes now. Several left: the picker asks on a choice.
            if (single && !overrideChecked)
                _checkOverride(std::move(selectThenOpen));
            else
                selectThenOpen();
        },
        _failed());
}

void BoardCardOpener::_handlePendingEnterKey(std::vector<InvoicePending> pendings) {
    // The list must not be empty. The first entry's client is selected for the whole card, so its
    // pending invoices are expected to share one client.
    const qint64 clientId = pendings.front().clientId;
    _selectClientThen(clientId, [this, pendings = std::move(pendings)] {
        if (pendings.size() == 1) {
            _navigateBack(pendings.front());
            return;
        }
        _finish();
        m_registry.get<InvoiceDialogsService>().showInvoicesPendingDialog(m_host, pendings, [this] { _showInvoiceTab(); });
    });
}

void BoardCardOpener::_selectClientThen(qint64 clientId, std::function<void()> selected) {
    m_registry.get<ApiService>().getClient(
        this, clientId,
        [this, selected = std::move(selected)](std::optional<Client> client) {
            if (!client) {
                _notFound();
                return;
            }
            m_registry.get<ClientController>().selectClient(*client);
            m_registry.get<FocusController>().setClientChosen(true);
            // Runs only once the client is selected, so what follows can count on a chosen client.
            selected();
        },
        _failed());
}

void BoardCardOpener::_openInvoiceAndNavigateBack(const Order& order) {
    const auto loaded = [this](const InvoicePending& pending) { _navigateBack(pending); };
    const ApiService& api = m_registry.get<ApiService>();
    // An order that already has a pending invoice gets that one fetched. Otherwise the server
    // creates one, with the key InvoiceDialogsService keeps for the order, so a retry from the
    // board or from the orders picker sends the same key as long as no other order came between.
    if (order.invoicePendingId)
        api.invoicePendingById(this, *order.invoicePendingId, loaded, _failed());
    else
        api.invoicePendingFromOrder(this, order.id, m_registry.get<InvoiceDialogsService>().fromOrderKey(order.id),
                                    loaded, _failed());
}

void BoardCardOpener::_navigateBack(const InvoicePending& pending) {
    // Loading can throw an AppError. It is caught here and handed to the usual failure handler,
    // because an escaping error would skip _finish and leave the progress bar on.
    try {
        InvoiceEntryLoader::loadPendingInvoice(m_registry, pending);
    } catch (const AppError& error) {
        _failed()(error);
        return;
    }
    _showInvoiceTab();
    _finish();
}

void BoardCardOpener::_showInvoiceTab() { m_registry.get<CustomTabController>().navigateToInvoice(); }

void BoardCardOpener::_notFound() {
    _finish();
    SnackBarService::showNotFound(m_host);
}

ApiFailure BoardCardOpener::_failed() {
    // The handler holds a plain pointer to this object, so it may only go to requests that have
    // this object as their context. It ends the opening first, then shows the error.
    return [this](const AppError& error) {
        _finish();
        SnackBarService::showError(m_host, error);
    };
}

// Destroying the hold is what releases the bar and lets `open` accept a card again. Calling this
// twice does no harm, since resetting an empty pointer does nothing.
void BoardCardOpener::_finish() { m_busy.reset(); }
