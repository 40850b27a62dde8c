/*
 * Turns the search term into the board's cards: _query() resets the board to Waiting and sends the
 * request, then _showAnswer() or _showFailure() settles it and notifies.
 */
#include "controllers/command_controller.h"

#include "api/api_service.h"
#include "core/controller_registry.h"

CommandController::CommandController(ControllerRegistry& registry) : m_api(registry.get<ApiService>()) {}

void CommandController::search() {
    m_searchTerm = searchBuffer.text();
    _query();
}

void CommandController::refresh() { _query(); }

void CommandController::_query() {
    ++m_query;
    // Destroying the former context drops the earlier query before the new one is sent.
    m_queryContext = std::make_unique<QObject>();
    m_board = Board::Waiting;
    // A new empty vector, not a cleared one: views still sharing the old cards keep them intact.
    m_cards = std::make_shared<const std::vector<BoardCard>>();
    notifyListeners();
    m_api.getOrdersAndPendingsGroupedByClient(
        m_queryContext.get(), m_searchTerm, [this](std::vector<Client> clients) { _showAnswer(std::move(clients)); },
        [this](const AppError& error) { _showFailure(error); });
}

void CommandController::_showAnswer(std::vector<Client> clients) {
    m_cards = std::make_shared<const std::vector<BoardCard>>(BoardCard::adaptForGrid(std::move(clients)));
    m_board = Board::Cards;
    notifyListeners();
}

void CommandController::_showFailure(const AppError& error) {
    m_board = Board::Failed;
    notifyListeners();
    Q_EMIT boardFailed(error);
}
