#pragma once

#include "core/app_error.h"
#include "core/observable.h"
#include "core/text_buffer.h"
#include "models/board_card.h"

#include <QString>

#include <memory>
#include <vector>

class ApiService;
class ControllerRegistry;

// The orders board's state: the text of its search field, the search term applied to the
// board, and the board drawn from the server's answer for that term. The search text and term
// are kept for the whole run, so the board shows the last term again whenever it is shown.
//
// Each query replaces the one before: a query still on its way when the next one starts (the
// cashier typing) is abandoned, so that its answer or error can never replace the latest one's.
class CommandController final : public Observable {
    Q_OBJECT
public:
    // What the board shows.
    enum class Board {
        Waiting, // the answer is awaited: a progress indicator
        Cards,   // the answer's cards; none reads "Aucune commande en attente"
        Failed,  // the query failed: nothing (boardFailed told the error)
    };

    explicit CommandController(ControllerRegistry& registry);

    // The search field's text.
    TextBuffer searchBuffer;

    // The search field changed: its text becomes the search term and the board is queried
    // with it at once (one query per keystroke). Notifies.
    void search();
    // Queries the board again with the current term (the board is being shown). Notifies.
    void refresh();

    Board board() const { return m_board; }
    using Cards = std::shared_ptr<const std::vector<BoardCard>>;
    // The cards of the latest answer, most recent first, shared with the views that draw them;
    // empty unless board() is Cards. Never null.
    const Cards& cards() const { return m_cards; }
    // Goes up with each query: a view that drew the board of one query redraws only for
    // another.
    quint64 boardQuery() const { return m_query; }

Q_SIGNALS:
    // The latest query failed with this error (once per failed query).
    void boardFailed(const AppError& error);

private:
    void _query();
    void _showAnswer(std::vector<Client> clients);
    void _showFailure(const AppError& error);

    const ApiService& m_api;
    QString m_searchTerm;
    Board m_board = Board::Waiting;
    Cards m_cards = std::make_shared<const std::vector<BoardCard>>();
    quint64 m_query = 0;
    // The latest query's requests are tied to it; replacing it abandons them.
    std::unique_ptr<QObject> m_queryContext;
};
