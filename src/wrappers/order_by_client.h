#pragma once

#include "core/focus_handle.h"
#include "models/board_card.h"

#include <QTableView>

#include <chrono>
#include <memory>
#include <vector>

class QPropertyAnimation;
class OrderCardsModel;

// The orders board's grid: four cards per row, each three times as wide as high, orders cards
// in green and pending cards in pink, the card that has the keyboard focus with a dark border.
// The cards are painted by the view from a model, so only the cards in sight cost anything,
// whatever the size of the board.
//
// Each card has a focus handle of its own, made with the cards; a handle asked for the focus
// makes its card the focused one. While a card has the focus the grid keeps every key: Right
// and Left move to the next and previous card, Down and Up one row down and up, never past
// either end (Right at the end of a row goes on to the next row); Enter opens the card; every
// other key does nothing, so the main window's function keys do not act on the board. Only
// key-downs count. A click focuses a card, a double-click opens it. A move to another row
// scrolls that row to the top, animated.
class OrderByClient final : public QTableView {
    Q_OBJECT
public:
    static constexpr int cardsPerRow = 4;
    static constexpr std::chrono::milliseconds scrollDuration{300};

    using Cards = std::shared_ptr<const std::vector<BoardCard>>;

    explicit OrderByClient(QWidget* parent = nullptr);
    ~OrderByClient() override;

    // Shows these cards, built afresh with new focus handles, scrolled to the top.
    void setCards(Cards cards);
    const std::vector<BoardCard>& cards() const { return *m_cards; }
    int cardCount() const { return int(m_cards->size()); }
    FocusHandle& cardFocus(int card) const { return *m_handles[std::size_t(card)]; }
    // The card that has the keyboard focus; -1 when none has it.
    int focusedCard() const { return m_focusedCard; }
    // What the card reads, line by line.
    QString cardText(int card) const;

    // The focus goes `step` cards away from the focused card (+1, -1, +4 or -4); nothing when
    // no card has the focus or the target is outside the board.
    void moveFocus(int step);
    // Scrolls, animated, so that this row of cards is at the top; the last row scrolls to the end.
    void scrollToItem(int row);
    // Where the scroll started by scrollToItem ends.
    int scrollTarget() const { return m_scrollTarget; }

Q_SIGNALS:
    // Enter on the focused card, or a double-click on a card.
    void cardOpened(int card);
    // Escape on a card, or Up on the first row: the keyboard goes back to what is above the grid.
    void keyboardLeft();

protected:
    bool event(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _handleCardKey(const QKeyEvent& event);
    void _focusCard(int card);
    // Each handle's hasFocus() follows the current card and the grid's keyboard focus.
    void _followFocus();
    int _cardAt(const QModelIndex& index) const;
    QModelIndex _indexOf(int card) const;

    Cards m_cards;
    OrderCardsModel* m_model;
    std::unique_ptr<QObject> m_handleOwner;
    std::vector<FocusHandle*> m_handles;
    int m_focusedCard = -1;
    int m_pendingFocus = -1;
    QPropertyAnimation* m_scroll;
    int m_scrollTarget = 0;
};
