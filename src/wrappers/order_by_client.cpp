/*
 * Shows the board's cards as a table and turns three things, the table's current cell, the
 * widget's keyboard focus and the cards' focus handles, into one number: the focused card. Handle
 * requests, keys and clicks change the current cell or the focus, and _followFocus() then works
 * out the card and tells the handles. The grid and its model share one read-only vector of cards,
 * so setCards() replaces the pointer in both, together with everything that counts cards in it.
 */
#include "wrappers/order_by_client.h"

#include "components/cards/card_painter.h"
#include "components/cards/card_text.h"
#include "components/cards/client_order_card.h"
#include "components/cards/client_pending_card.h"
#include "gui/screen_services/focus_service.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The kind decides which part of the card is read: `client` is dereferenced for an orders card
// alone, so it must be set for that kind.
CardText textOf(const BoardCard& card) {
    return card.kind == BoardCard::Kind::Orders ? ClientOrderCard::text(*card.client)
                                                : ClientPendingCard::text(card.pendings);
}

// The grid's cells: cell (row, column) holds card row * 4 + column; the cells after the last
// card are empty and cannot be focused.
class CardDelegate final : public QStyledItemDelegate {
public:
    CardDelegate(const OrderByClient& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int card = index.row() * OrderByClient::cardsPerRow + index.column();
        // With 10 cards there are 3 rows; row 2, column 2 gives 10 and column 3 gives 11, so those
        // two cells stay unpainted.
        if (card >= m_grid.cardCount())
            return;
        const BoardCard& shown = m_grid.cards()[std::size_t(card)];
        const QColor& background =
            shown.kind == BoardCard::Kind::Orders ? CardPainter::ordersColor : CardPainter::pendingColor;
        CardPainter::paint(*painter, option.rect, background, card == m_grid.focusedCard(), textOf(shown), option.font);
    }

private:
    // The grid is also the delegate's parent and deletes it, so the reference needs no lifetime
    // check.
    const OrderByClient& m_grid;
};

} // namespace

class OrderCardsModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset tells the view that its indexes are void. Swapping the vector without it would
    // leave the view with the row count and current cell of the old board.
    void setCards(OrderByClient::Cards cards) {
        beginResetModel();
        m_cards = std::move(cards);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid() || !m_cards)
            return 0;
        // Rounds up: 9 cards give (9 + 3) / 4 = 3 rows, 8 give 2 and an empty board gives 0.
        return int((m_cards->size() + OrderByClient::cardsPerRow - 1) / OrderByClient::cardsPerRow);
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : OrderByClient::cardsPerRow;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const int card = cardAt(index);
        if (card < 0 || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        return textOf((*m_cards)[std::size_t(card)]).plainText();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return cardAt(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled;
    }

    // The card's number, or -1 for an invalid index, for a model without cards yet and for a cell
    // after the last card.
    int cardAt(const QModelIndex& index) const {
        if (!index.isValid() || !m_cards)
            return -1;
        const int card = index.row() * OrderByClient::cardsPerRow + index.column();
        return card < int(m_cards->size()) ? card : -1;
    }

private:
    OrderByClient::Cards m_cards;
};

// The grid starts with an empty vector rather than a null pointer, because cards() and cardCount()
// dereference it without a test.
OrderByClient::OrderByClient(QWidget* parent)
    : QTableView(parent), m_cards(std::make_shared<const std::vector<BoardCard>>()), m_model(new OrderCardsModel(this)),
      m_scroll(new QPropertyAnimation(verticalScrollBar(), "value", this)) {
    setObjectName(QStringLiteral("orderByClient"));
    setModel(m_model);
    setItemDelegate(new CardDelegate(*this, this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // The grid scrolls by itself, animated, when the focus changes row.
    setAutoScroll(false);
    // scrollToItem() uses a row's pixel position as the scroll bar's value, which fits per-pixel
    // scrolling only.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    m_scroll->setDuration(int(scrollDuration.count()));
    m_scroll->setEasingCurve(QEasingCurve::InOutCubic);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const int card = _cardAt(index); card >= 0)
            Q_EMIT cardOpened(card);
    });
}

OrderByClient::~OrderByClient() = default;

// `cards` must not be null. The running scroll is stopped first, or it would move the bar again
// after the jump to the top.
void OrderByClient::setCards(Cards cards) {
    m_scroll->stop();
    m_cards = std::move(cards);
    // Cleared by hand: a model reset drops the current cell without a call to currentChanged(),
    // and the old number would point into the new handles.
    m_focusedCard = -1;
    m_pendingFocus = -1;
    m_handles.clear();
    // Replacing the owner deletes the old handles and, with them, their connections; the list of
    // pointers is already empty by then.
    m_handleOwner = std::make_unique<QObject>();
    m_handles.reserve(m_cards->size());
    for (int card = 0; card < int(m_cards->size()); ++card) {
        auto* handle = new FocusHandle(m_handleOwner.get());
        connect(handle, &FocusHandle::focusRequested, this, [this, card] { _focusCard(card); });
        m_handles.push_back(handle);
    }
    m_model->setCards(m_cards);
    verticalScrollBar()->setValue(0);
    m_scrollTarget = 0;
}

QString OrderByClient::cardText(int card) const { return textOf((*m_cards)[std::size_t(card)]).plainText(); }

int OrderByClient::_cardAt(const QModelIndex& index) const { return m_model->cardAt(index); }

// Card 6 is at row 6 / 4 = 1, column 6 % 4 = 2; the model's cardAt() goes the other way, 1 * 4 + 2
// = 6.
QModelIndex OrderByClient::_indexOf(int card) const {
    return m_model->index(card / cardsPerRow, card % cardsPerRow);
}

void OrderByClient::_focusCard(int card) {
    if (!isVisible()) {
        m_pendingFocus = card; // carried out when the grid is shown
        return;
    }
    m_pendingFocus = -1;
    setCurrentIndex(_indexOf(card));
    setFocus(Qt::OtherFocusReason);
    // The two calls above get here by themselves when they change something; if the card is
    // already recorded, this one returns at once.
    _followFocus();
}

// Apart from setCards(), the one place that changes m_focusedCard. A card counts as focused only
// while the grid has the keyboard and the current cell holds a card. The old handle is told first,
// so that two handles do not claim the focus together.
void OrderByClient::_followFocus() {
    const int focused = hasFocus() ? _cardAt(currentIndex()) : -1;
    if (focused == m_focusedCard)
        return;
    // Only the two cards whose border changes are painted again.
    if (m_focusedCard >= 0) {
        m_handles[std::size_t(m_focusedCard)]->setHasFocus(false);
        update(_indexOf(m_focusedCard));
    }
    m_focusedCard = focused;
    if (focused >= 0) {
        m_handles[std::size_t(focused)]->setHasFocus(true);
        update(_indexOf(focused));
    }
}

void OrderByClient::moveFocus(int step) {
    const int previous = m_focusedCard;
    if (!FocusService::moveFocus(step, m_handles))
        return;
    // m_focusedCard is read again after the move. From card 3 to card 4 the row goes from 0 to 1
    // and the grid scrolls; from card 1 to card 2 it stays still.
    if (m_focusedCard / cardsPerRow != previous / cardsPerRow)
        scrollToItem(m_focusedCard / cardsPerRow);
}

// The bar cannot go past its maximum, so the last rows may stop short of the top. With six rows of
// 100 pixels in a viewport of 250 the maximum is 350: row 2 scrolls to 200, row 4 would need 400
// and stops at 350.
void OrderByClient::scrollToItem(int row) {
    const int lastRow = (cardCount() - 1) / cardsPerRow;
    QScrollBar* bar = verticalScrollBar();
    m_scrollTarget = row >= lastRow ? bar->maximum() : std::min(verticalHeader()->sectionPosition(row), bar->maximum());
    // Stopped before the early return too, or a scroll still running towards another row would
    // carry the bar away from its target.
    m_scroll->stop();
    if (bar->value() == m_scrollTarget)
        return;
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(m_scrollTarget);
    m_scroll->start();
}

// Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing a shortcut.
// Taking the KeyPress here, ahead of the base class, also keeps Tab from moving the focus.
bool OrderByClient::event(QEvent* event) {
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
                    || event->type() == QEvent::ShortcutOverride;
    if (!isKey || m_focusedCard < 0)
        return QTableView::event(event);
    // While a card has the focus, every key stays here: no shortcut, no focus chain, nothing
    // for the window around the grid.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        _handleCardKey(static_cast<const QKeyEvent&>(*event));
    return true;
}

// A key held down acts once; its repeats are dropped here, already accepted by event().
void OrderByClient::_handleCardKey(const QKeyEvent& event) {
    if (event.isAutoRepeat())
        return;
    switch (event.key()) {
    case Qt::Key_Right:
        moveFocus(+1);
        break;
    case Qt::Key_Left:
        moveFocus(-1);
        break;
    case Qt::Key_Down:
        moveFocus(+cardsPerRow);
        break;
    case Qt::Key_Up:
        if (m_focusedCard < cardsPerRow)
            Q_EMIT keyboardLeft();
        else
            moveFocus(-cardsPerRow);
        break;
    case Qt::Key_Escape:
        Q_EMIT keyboardLeft();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT cardOpened(m_focusedCard);
        break;
    default:
        break;
    }
}

void OrderByClient::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    _followFocus();
}

// The base class goes first because it may make a cell current when none is, and _followFocus()
// must read the final one.
void OrderByClient::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    _followFocus();
}

void OrderByClient::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    _followFocus();
}

// The row scrolls to the top even when the press fell on the card that already had the focus.
void OrderByClient::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (const int card = _cardAt(currentIndex()); card >= 0 && card == m_focusedCard)
        scrollToItem(card / cardsPerRow);
}

// A viewport 1200 pixels wide gives rows of 1200 / 4 / 3 = 100 pixels. Below 12 pixels the
// division gives 0, hence the minimum of 1.
void OrderByClient::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Three times as wide as high.
    verticalHeader()->setDefaultSectionSize(std::max(1, viewport()->width() / cardsPerRow / 3));
}

// The grid already counts as visible here, so _focusCard() carries the request out instead of
// storing it again.
void OrderByClient::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (m_pendingFocus >= 0)
        _focusCard(m_pendingFocus);
}
