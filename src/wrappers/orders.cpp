/*
 * Lays out the board's tab and keeps it in step with CommandController. Showing the tab or typing
 * asks the controller for a query; its change signal leads to _drawBoard(), which chooses a page
 * of the body and fills the grid. The keyboard passes from the search field to the first card
 * through an event filter, and back through the grid's keyboardLeft signal. Opening a card is
 * handed over, and the questions and results come back as signals that are met here with dialogs
 * and snack bars.
 */
#include "wrappers/orders.h"

#include "components/cards/card_painter.h"
#include "components/dialogs/override_dialog.h"
#include "controllers/board_card_opening.h"
#include "controllers/command_controller.h"
#include "controllers/custom_tab_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_services/invoice_dialogs_service.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"
#include "wrappers/order_by_client.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int legendSquareSize = 18;
constexpr double gridShareOfWindowHeight = 0.8;

QLabel* legendSquare(const QColor& color, QWidget* parent) {
    auto* square = new QLabel(parent);
    square->setFixedSize(legendSquareSize, legendSquareSize);
    Theme::setBackground(*square, color);
    return square;
}

// A widget holding `content` in its middle.
QWidget* centred(QWidget* content, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->addWidget(content, 0, Qt::AlignCenter);
    return holder;
}

} // namespace

Orders::Orders(ControllerRegistry& registry, QWidget* parent)
    : QWidget(parent), m_commands(registry.get<CommandController>()),
      m_opening(new BoardCardOpening(registry, this)) {
    setObjectName(QStringLiteral("ordersTab"));
    auto* layout = new QVBoxLayout(this);
    // The header comes before the body: it creates m_searchField, which _body() needs as the
    // receiver of a connection.
    layout->addWidget(_header());
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    layout->addWidget(_body(), 1);

    // The signal says only that something in the controller changed; _drawBoard() finds out
    // whether the board did.
    connect(&m_commands, &Observable::changed, this, &Orders::_drawBoard);
    connect(&m_commands, &CommandController::boardFailed, this, &Orders::_showFailure);
    // The number counts in the vector the grid shows, so the card is looked up there and not in
    // the controller, which may hold another board by then.
    connect(m_grid, &OrderByClient::cardOpened, this,
            [this](int card) { m_opening->open(m_grid->cards()[std::size_t(card)]); });
    _followOpening(registry);
}

// The connections made here keep `registry` by reference and look services up when a signal comes,
// so the registry must outlive the tab.
void Orders::_followOpening(ControllerRegistry& registry) {
    connect(m_opening, &BoardCardOpening::overrideAsked, this, [this, &registry] {
        // The cashier's answer may come after the tab and its children are gone; the weak pointer
        // turns such an answer into nothing.
        const QPointer<BoardCardOpening> opening(m_opening);
        // The board asks with the orders' text for both kinds of card.
        OverrideDialog::checkOverride(this, registry.get<TableController>(), OverrideDialog::orderQuestion,
                                      [opening](bool replace) {
                                          if (opening)
                                              opening->answerOverride(replace);
                                      });
    });
    // A picker that loaded its choice shows the invoice tab, as a single card does.
    const auto showInvoice = [&registry] { registry.get<CustomTabController>().navigateToInvoice(); };
    // `showInvoice` is captured by value because it is a local, gone by the time the signal is
    // emitted.
    connect(m_opening, &BoardCardOpening::ordersToPick, this,
            [this, &registry, showInvoice](const std::vector<Order>& orders) {
                registry.get<InvoiceDialogsService>().showOrdersDialog(this, orders, showInvoice);
            });
    connect(m_opening, &BoardCardOpening::pendingInvoicesToPick, this,
            [this, &registry, showInvoice](const std::vector<InvoicePending>& pendings) {
                registry.get<InvoiceDialogsService>().showInvoicesPendingDialog(this, pendings, showInvoice);
            });
    connect(m_opening, &BoardCardOpening::notFound, this, [this] { SnackBarService::showNotFound(this); });
    connect(m_opening, &BoardCardOpening::failed, this,
            [this](const AppError& error) { SnackBarService::showError(this, error); });
}

Orders::~Orders() = default;

QWidget* Orders::_header() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Légende : "), header));
    row->addWidget(legendSquare(CardPainter::ordersColor, header));
    row->addWidget(new QLabel(QStringLiteral("Commandes"), header));
    row->addWidget(legendSquare(CardPainter::pendingColor, header));
    row->addWidget(new QLabel(QStringLiteral("Facture en attente"), header));
    row->addSpacing(20);

    m_searchField = new QLineEdit(header);
    m_searchField->setObjectName(QStringLiteral("ordersSearchField"));
    m_searchField->setPlaceholderText(searchHint);
    m_searchField->setClearButtonEnabled(true);
    bindText(m_commands.searchBuffer, *m_searchField);
    // After the binding, so that the buffer holds the new text when the search reads it.
    connect(m_searchField, &QLineEdit::textChanged, this, [this] {
        // The answer to the tab's showing may still be on its way; typing withdraws the first
        // card's claim to the focus.
        m_focusFirstCardOnAnswer = false;
        m_commands.search();
    });
    // The filter sees Down and Enter before the line edit does.
    m_searchField->installEventFilter(this);
    row->addWidget(m_searchField, 1);
    return header;
}

QWidget* Orders::_body() {
    m_body = new QStackedWidget(this);
    auto* progress = new QProgressBar(this);
    // An empty range makes the bar a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(200);
    m_progress = centred(progress, m_body);
    m_noOrder = new QLabel(noOrderText, m_body);
    m_noOrder->setAlignment(Qt::AlignCenter);
    m_grid = new OrderByClient(m_body);
    connect(m_grid, &OrderByClient::keyboardLeft, m_searchField, [this] { m_searchField->setFocus(Qt::OtherFocusReason); });
    m_failed = new QWidget(m_body);
    for (QWidget* page : {m_progress, static_cast<QWidget*>(m_noOrder), static_cast<QWidget*>(m_grid), m_failed})
        m_body->addWidget(page);
    // The blank page matches the initial m_drawnBoard, Failed, so the first real state differs
    // from it and is drawn.
    m_body->setCurrentWidget(m_failed);
    return m_body;
}

QWidget* Orders::shownBody() const { return m_body->currentWidget(); }

void Orders::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // the window coming back, not the tab
    // Set before refresh(), so that it holds however early the answer comes. Until then the search
    // field has the keyboard, and it keeps it if there is no card to focus.
    m_focusFirstCardOnAnswer = true;
    m_searchField->setFocus(Qt::OtherFocusReason);
    m_commands.refresh();
}

// The limit follows the whole top-level window, not the tab: in a window 1000 pixels high the grid
// gets at most 800.
void Orders::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_grid->setMaximumHeight(int(window()->height() * gridShareOfWindowHeight));
}

// Redraws only for another query or another state of the same query, such as Waiting turning into
// Cards. Without this test an unrelated change would go through setCards(), which drops the
// focused card and scrolls to the top.
void Orders::_drawBoard() {
    if (m_commands.boardQuery() == m_drawnQuery && m_commands.board() == m_drawnBoard)
        return;
    m_drawnQuery = m_commands.boardQuery();
    m_drawnBoard = m_commands.board();
    switch (m_commands.board()) {
    // Neither this page nor the failed one clears m_focusFirstCardOnAnswer: the claim waits for
    // cards.
    case CommandController::Board::Waiting:
        m_body->setCurrentWidget(m_progress);
        return;
    case CommandController::Board::Failed:
        m_body->setCurrentWidget(m_failed);
        return;
    case CommandController::Board::Cards:
        break;
    }
    // The order matters: setCards() makes the handles, then the page is switched, and only then
    // can _focusFirstCard() succeed, as it wants the grid on show. An empty board goes to the grid
    // too, so that no old card stays behind the text.
    m_grid->setCards(m_commands.cards());
    m_body->setCurrentWidget(m_commands.cards()->empty() ? static_cast<QWidget*>(m_noOrder) : m_grid);
    if (m_focusFirstCardOnAnswer)
        _focusFirstCard();
    // Cleared even when the board was empty, so that a later answer leaves the keyboard where it
    // is.
    m_focusFirstCardOnAnswer = false;
}

// While a query waits or after it failed, the grid still holds the previous cards behind another
// page. The second test keeps the focus from going to one of them.
bool Orders::_focusFirstCard() {
    if (m_grid->cardCount() == 0 || m_body->currentWidget() != m_grid)
        return false;
    m_grid->cardFocus(0).requestFocus();
    return true;
}

// An expired session has already cleared the token (the HTTP client did), and the root screen
// follows it back to the login screen.
void Orders::_showFailure(const AppError& error) { SnackBarService::showError(this, error); }

// The key is consumed only if a card was there to take the focus; otherwise the result is false
// and the line edit handles the key as usual.
bool Orders::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_searchField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent&>(*event).key();
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter)
            return _focusFirstCard();
    }
    return QWidget::eventFilter(watched, event);
}
