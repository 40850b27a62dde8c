/*
 * Turns a typed query into the client of a new invoice, in up to two server requests. search()
 * notes the query and restarts a timer; when it fires, _send() asks for the matches, and
 * _onMatches() ends in a notice, a request for the full record, or the picker. Both requests
 * remember the value of m_generation at sending, and their answers are ignored once search() has
 * raised it. The code at the end ties the search to DialogController, which creates it on first
 * use and owns it.
 */
#include "services/client_search.h"

#include "api/api_service.h"
#include "components/dialogs/client_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/dialogs_controller.h"
#include "controllers/focus_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "models/client.h"
#include "services/snackbar_service.h"
#include "services/table_service.h"
#include "ui_kit/modal_dialog.h"

#include <QPointer>

ClientSearch::ClientSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                           QObject* parent)
    : QObject(parent), m_registry(registry), m_messageScreen(std::move(messageScreen)),
      m_pickerScreen(std::move(pickerScreen)) {
    // Starting a running timer begins its pause again: with 300 ms, searches at 0 and 200 ms send
    // one request, at 500 ms, for the second query.
    m_delay.setSingleShot(true);
    m_delay.setInterval(defaultDelay);
    connect(&m_delay, &QTimer::timeout, this, &ClientSearch::_send);
}

void ClientSearch::search(const QString& query, const QString& origin) {
    // Raised here rather than in _send(), so an answer still on its way is already stale during
    // the pause.
    ++m_generation;
    m_query = query;
    m_origin = origin;
    _setLoading(true);
    m_delay.start();
}

void ClientSearch::_send() {
    // Copied now, because the members may belong to a newer search by the time the answer arrives.
    const quint64 generation = m_generation;
    const QString origin = m_origin;
    const auto failed = [this, generation](const AppError& error) {
        // A stale failure must not turn loading off: it now belongs to the newer search.
        if (!_isCurrent(generation))
            return;
        _setLoading(false);
        SnackBarService::showError(m_messageScreen(), error);
    };
    try {
        ApiService().getClients(
            this, m_query,
            [this, generation, origin](std::vector<Client> clients) {
                if (_isCurrent(generation))
                    _onMatches(clients, origin);
            },
            failed);
    } catch (const AppError& error) {
        // An error thrown by the call itself ends like one reported later, so loading is turned
        // off here too.
        failed(error);
    }
}

void ClientSearch::_onMatches(const std::vector<Client>& clients, const QString& origin) {
    _setLoading(false);
    if (clients.empty()) {
        SnackBarService::showNotice(m_messageScreen(), noMatchText);
        m_registry.get<FocusController>().resetClientInputFocus(origin);
    } else if (clients.size() == 1) {
        // Only the id is used from the match list; the client chosen is the record getClient()
        // returns.
        _fetchAndChoose(clients.front().id);
    } else {
        _openPicker(clients);
    }
}

void ClientSearch::_fetchAndChoose(qint64 clientId) {
    // Takes the current number without raising it: the fetch is still part of the same search, and
    // a new search cancels it.
    const quint64 generation = m_generation;
    const auto failed = [this, generation](const AppError& error) {
        if (_isCurrent(generation))
            SnackBarService::showError(m_messageScreen(), error);
    };
    try {
        ApiService().getClient(
            this, clientId,
            [this, generation](std::optional<Client> client) {
                if (!_isCurrent(generation))
                    return;
                if (client)
                    chooseClient(*client);
                else
                    SnackBarService::showNotFound(m_messageScreen());
            },
            failed);
    } catch (const AppError& error) {
        failed(error);
    }
}

void ClientSearch::_openPicker(std::vector<Client> clients) {
    // The picker lives in the screen tree, which may outlast this search.
    const QPointer<ClientSearch> self(this);
    auto* picker = new ClientDialog(
        m_registry, std::move(clients),
        [self](const Client& client) {
            if (self)
                self->chooseClient(client);
        },
        m_pickerScreen());
    // Only a cancelled picker moves the focus here; after a choice, chooseClient() places it.
    connect(picker, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Rejected)
            m_registry.get<FocusController>().goToClientCode();
    });
    ModalDialog::open(*picker);
}

void ClientSearch::chooseClient(const Client& client) {
    m_registry.get<AppController>().resetInvoice();
    m_registry.get<ClientController>().selectClient(client);
    auto& focus = m_registry.get<FocusController>();
    focus.setClientChosen(true);
    // Must come before firstLine(), so that there is a row whose cell can take the focus. A grid
    // that already has rows gets no extra one.
    if (m_registry.get<TableController>().rows().empty())
        TableService(m_registry).addNewLine({.invoicePendingLine = std::nullopt, .notify = false});
    if (FocusHandle* firstCell = focus.firstLine())
        firstCell->requestFocus();
}

void ClientSearch::_setLoading(bool loading) { m_registry.get<AppController>().setLoading(loading); }

// DialogController's client search operations: the search lives beside the controller, as its
// child, and opens its picker by the controller's rule for search lists.
ClientSearch& DialogController::clientSearch() {
    if (auto* search = findChild<ClientSearch*>(QString(), Qt::FindDirectChildrenOnly))
        return *search;
    // The two rules are called at each use, so they give the screen of that moment, not the one
    // shown when the search was created.
    return *new ClientSearch(
        m_registry, [this] { return screenContext(); }, [this] { return _screenForSearch(); }, this);
}

void DialogController::showClientDialog(const QString& query, const QString& origin) {
    clientSearch().search(query, origin);
}

void DialogController::_handleClientChosen(const Client& client) { clientSearch().chooseClient(client); }
