#pragma once

#include "controllers/command_controller.h"

#include <QWidget>

class BoardCardOpener;
class ControllerRegistry;
class OrderByClient;
class QLabel;
class QLineEdit;
class QStackedWidget;
class AppError;

// The orders board, second tab of the main window: the legend and the search field, then the
// waiting orders and pending invoices of the clients as a grid of cards (CommandController
// holds the search and the board; this draws them). The board is queried each time it is
// shown and at each change of the search text.
//
// The first card takes the focus when the board is shown and on Down or Enter in the search
// field, but not when the board is redrawn while the cashier types: the search field keeps the
// keyboard.
class Orders final : public QWidget {
    Q_OBJECT
public:
    static inline const QString searchHint = QStringLiteral("Recherche par code client, nom du client, code vendeur ...");
    static inline const QString noOrderText = QStringLiteral("Aucune commande en attente");

    explicit Orders(ControllerRegistry& registry, QWidget* parent = nullptr);
    ~Orders() override;

    QLineEdit* searchField() const { return m_searchField; }
    OrderByClient* grid() const { return m_grid; }
    // The page of the body shown now: the progress indicator, the "no order" text, the grid,
    // or the empty page of a failed query.
    QWidget* shownBody() const;
    BoardCardOpener& opener() const { return *m_opener; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* _header();
    QWidget* _body();
    void _drawBoard();
    void _showFailure(const AppError& error);
    // The first card takes the focus; false when the board shows no card.
    bool _focusFirstCard();

    CommandController& m_commands;
    BoardCardOpener* m_opener;
    QLineEdit* m_searchField = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_noOrder = nullptr;
    OrderByClient* m_grid = nullptr;
    QWidget* m_failed = nullptr;
    // What the body shows: the state of the board for this query.
    quint64 m_drawnQuery = 0;
    CommandController::Board m_drawnBoard = CommandController::Board::Failed;
    // The board was just shown: the first card of its answer takes the focus.
    bool m_focusFirstCardOnAnswer = false;
};
