/*
 * Shows the total left to dispatch, the pending invoice and a scrolling list of unpaid invoices,
 * and turns what is typed in their inputs into controller calls. Each change the controller
 * announces runs _follow, which rebuilds the list or the pending block when their invoice ids
 * differ from those shown, then refreshes the rows through _layoutRows. Rows are recycled: a
 * pooled row's index says which invoice it shows, and -1 marks it free. Input handlers go the
 * other way, turning that index into an AmountTarget when the event arrives, so that the same
 * editing and confirming code serves both kinds of invoice.
 */
#include "components/tables/invoices_to_impact_list.h"

#include "components/rows/detailled_payment_invoice_row.h"
#include "controllers/detailled_payment_controller.h"
#include "controllers/detailled_payment_focus_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/money.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/bindings.h"
#include "ui_kit/row_pool.h"
#include "ui_kit/theme.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// A row takes 5% of the window's height but never less than the minimum: a window 1080 pixels high
// gives rows of 54, while one of 800 gives 40, raised to 44.
constexpr double rowHeightShare = 0.05;
constexpr int minimumRowHeight = 44;
// Rows shown beyond each edge of the view, so that a one-row scroll finds its row ready.
constexpr int rowsBelowInvoices = 1;

const QStringList unpaidHeaders = {QStringLiteral("N°"),    QStringLiteral("Date"),      QStringLiteral("Réglé"),
                                   QStringLiteral("T.T.C"), QStringLiteral("Versement"), QStringLiteral("Reste"),
                                   QStringLiteral("Statut")};
// The third title is left empty rather than dropped, so that the pending invoice has the same
// seven columns as the unpaid ones; its row passes an empty text at the same place.
const QStringList pendingHeaders = {QStringLiteral("N°"),    QStringLiteral("Date"),      QString(),
                                    QStringLiteral("T.T.C"), QStringLiteral("Versement"), QStringLiteral("Reste"),
                                    QStringLiteral("Statut")};

QLabel* invoiceBlockTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    QFont font = title->font();
    font.setUnderline(true);
    title->setFont(font);
    Theme::setText(*title, Theme::titlePixelSize);
    return title;
}

// An amount the invoice cannot give leaves its cell blank. Letting the AppError out would break
// off _showInvoice, and with it the layout of the other rows.
QString alreadyPaid(const Invoice& invoice) {
    try {
        return invoice.getAlreadyPaidAmount().twoDecimals() + QStringLiteral(" €");
    } catch (const AppError&) {
        return {};
    }
}

// An amount the cashier may put on an invoice: a positive or zero amount, or nothing yet.
bool emptyOrReadableAmount(const QString& text) { return text.isEmpty() || Money::parseTyped(text).has_value(); }

} // namespace

InvoicesToImpactList::InvoicesToImpactList(ControllerRegistry& registry, QWidget* parent)
    : QWidget(parent), m_payment(registry.get<DetailledPaymentController>()),
      m_focus(registry.get<DetailledPaymentFocusController>()), m_total(new QLabel(this)),
      m_noUnpaid(new QLabel(noInvoiceText, this)), m_unpaidCard(Theme::card(this)), m_scroll(new QScrollArea),
      m_rowsArea(new QWidget), m_rowHeight(minimumRowHeight) {
    setObjectName(QStringLiteral("invoicesToImpactList"));
    m_total->setObjectName(QStringLiteral("totalToDispatch"));
    m_total->setAlignment(Qt::AlignRight);
    Theme::setText(*m_total, Theme::titlePixelSize);

    auto* pendingBlock = new QWidget(this);
    m_pendingBlock = new QVBoxLayout(pendingBlock);
    m_pendingBlock->setContentsMargins(0, 0, 0, 0);
    m_pendingBlock->addWidget(invoiceBlockTitle(QStringLiteral("Facture en attente"), pendingBlock));

    auto* unpaidBlock = new QWidget(this);
    auto* unpaidLayout = new QVBoxLayout(unpaidBlock);
    unpaidLayout->setContentsMargins(0, 0, 0, 0);
    unpaidLayout->addWidget(invoiceBlockTitle(QStringLiteral("Factures non réglées"), unpaidBlock));
    m_noUnpaid->setObjectName(QStringLiteral("noUnpaidInvoice"));
    unpaidLayout->addWidget(m_noUnpaid);
    auto* cardLayout = new QVBoxLayout(m_unpaidCard);
    m_unpaidHeader = DetailledPaymentColumns::header(unpaidHeaders, m_unpaidCard);
    m_unpaidHeader->setObjectName(QStringLiteral("unpaidHeader"));
    cardLayout->addWidget(m_unpaidHeader);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area owns m_rowsArea from here on. It is not told to resize its widget, so the
    // area keeps the size _applySizes gives it, and that height sets how far the list scrolls.
    m_scroll->setWidget(m_rowsArea);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &InvoicesToImpactList::_layoutRows);
    // The unpaid invoices take the height the page leaves them and scroll, so that the action
    // bar below stays on a small screen.
    cardLayout->addWidget(m_scroll, 1);
    unpaidLayout->addWidget(m_unpaidCard, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_total);
    layout->addWidget(pendingBlock);
    layout->addWidget(unpaidBlock, 1);

    // The first _follow is called by hand, once all the widgets exist: the signals only report
    // later changes, and the controller may already hold invoices.
    connect(&m_payment, &Observable::changed, this, &InvoicesToImpactList::_follow);
    connect(&m_focus, &Observable::changed, this, &InvoicesToImpactList::_registerLineFocus);
    _follow();
}

void InvoicesToImpactList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _applySizes();
}

bool InvoicesToImpactList::eventFilter(QObject* watched, QEvent* event) {
    // The viewport can change height while this widget does not, for instance when the pending
    // block above it grows. The sizes come before the rows, whose layout uses the row height and
    // the area's width.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        _applySizes();
        _layoutRows();
    }
    return QWidget::eventFilter(watched, event);
}

void InvoicesToImpactList::_applySizes() {
    const QSize window = this->window()->size();
    // Set before anything else: the area's height and each row's top are multiples of it.
    m_rowHeight = std::max(minimumRowHeight, int(window.height() * rowHeightShare));
    m_scroll->setMinimumHeight(m_rowHeight);
    m_rowsArea->resize(m_scroll->viewport()->width(), int(m_shownIds.size()) * m_rowHeight);
    // Parked rows are fitted as well, because _showInvoice places a row it reuses without fitting
    // its columns again.
    for (const PooledRow& row : m_pool) {
        DetailledPaymentColumns::fitToWindow(*row.widget, window.width());
        _placeRow(row);
    }
    DetailledPaymentColumns::fitToWindow(*m_unpaidHeader, window.width());
    // Without a pending invoice there is neither row nor header, only a label; the two pointers
    // are set and cleared together.
    if (m_pendingRow) {
        m_pendingRow->setFixedHeight(m_rowHeight);
        DetailledPaymentColumns::fitToWindow(*m_pendingRow, window.width());
        DetailledPaymentColumns::fitToWindow(*m_pendingHeader, window.width());
    }
}

void InvoicesToImpactList::_follow() {
    const QString total = QStringLiteral("Total à répartir : <b>%1 €</b>").arg(m_payment.valueLeftToDispatch());
    if (m_total->text() != total)
        m_total->setText(total);

    std::vector<qint64> ids;
    ids.reserve(m_payment.unpaidInvoices().size());
    for (const Invoice& invoice : m_payment.unpaidInvoices())
        ids.push_back(invoice.id);
    // Only the ids and their order are compared. A payment that changes an invoice's remaining
    // amount leaves the rows, the scroll position and the focus handles alone; going from ids 7, 9
    // to 9 alone starts a new list.
    if (ids != m_shownIds) {
        m_shownIds = std::move(ids);
        _showNewList();
    }
    // Needed even when the ids are the same, since this is what writes the new amounts, statuses
    // and messages into the rows.
    _layoutRows();
    _followPending();
}

void InvoicesToImpactList::_followPending() {
    const auto& pending = m_payment.invoicePending();
    // No pending invoice reads as 0, while m_shownPendingId starts at -1: the first call therefore
    // puts up the "no invoice" label even when nothing is pending.
    const qint64 shownId = pending ? pending->id : 0;
    if (shownId != m_shownPendingId) {
        m_shownPendingId = shownId;
        // Deleted once control is back: one of its inputs may be running a handler.
        if (m_pendingContent) {
            // Hidden at once, because deleteLater leaves it in the layout until the event loop
            // runs and it would show beside its replacement.
            m_pendingContent->hide();
            m_pendingContent->deleteLater();
        }
        // Both belong to the content about to be deleted; _applySizes and pendingRow() must not
        // reach them any more.
        m_pendingRow = nullptr;
        m_pendingHeader = nullptr;
        if (!pending) {
            auto* none = new QLabel(noInvoiceText);
            none->setObjectName(QStringLiteral("noPendingInvoice"));
            m_pendingContent = none;
        } else {
            QFrame* frame = Theme::card(nullptr);
            auto* cardLayout = new QVBoxLayout(frame);
            m_pendingHeader = DetailledPaymentColumns::header(pendingHeaders, frame);
            m_pendingHeader->setObjectName(QStringLiteral("pendingHeader"));
            cardLayout->addWidget(m_pendingHeader);
            m_pendingRow = new DetailledPaymentInvoiceRow(
                {pending->invoiceNumber.value_or(QString()), pending->date.value_or(QString()), QString(),
                 pending->totalWithTax + QStringLiteral(" €")},
                frame);
            m_pendingRow->setObjectName(QStringLiteral("pendingInvoiceRow"));
            cardLayout->addWidget(m_pendingRow);
            QLineEdit* input = m_pendingRow->input();
            bindText(m_payment.pendingAmountBuffer, *input);
            // The handle belongs to the row: it goes with it.
            auto* handle = new FocusHandle(m_pendingRow);
            bindFocus(*handle, *input);
            m_focus.setPendingLineFocus(handle);
            onUserEdit(*input, [this](const QString& text) { _onPendingEdited(text); });
            connect(input, &QLineEdit::returnPressed, this, &InvoicesToImpactList::_onPendingEnter);
            connect(input, &QLineEdit::editingFinished, this,
                    [this] { DetailledPaymentController::leaveAmountInput(m_payment.pendingAmountBuffer); });
            m_pendingContent = frame;
        }
        m_pendingBlock->addWidget(m_pendingContent);
        // The new row and header need their height and column widths now, as the window itself has
        // not been resized.
        _applySizes();
    }
    if (!m_pendingRow || !pending)
        return;
    // Runs at each change, for a new row or one already there. The number, date and total are
    // written only when the row is built.
    m_pendingRow->setRemaining(pending->newRemainingAmount);
    m_pendingRow->setStatus(m_payment.pendingStatus());
    m_pendingRow->setMessage(m_payment.pendingMessage());
    m_pendingRow->input()->setEnabled(m_payment.paymentTypeAmountSet());
}

void InvoicesToImpactList::_showNewList() {
    // Parking resets each index to -1. Otherwise a row at position 0 would still be at position 0
    // in the new list, and _showInvoice would leave it bound to the old invoice's buffer.
    for (PooledRow& row : m_pool)
        _park(row);
    m_noUnpaid->setVisible(m_shownIds.empty());
    m_unpaidCard->setVisible(!m_shownIds.empty());
    _applySizes();
    m_scroll->verticalScrollBar()->setValue(0);
    // New invoices take new handles.
    m_focus.createInvoiceLineFocus(0);
    _registerLineFocus();
}

void InvoicesToImpactList::_registerLineFocus() {
    const int count = int(m_shownIds.size());
    // As many handles as invoices means they are registered already. This is why _showNewList
    // empties them first: five new invoices replacing five old ones would pass this test and keep
    // the old handles.
    if (count == 0 || int(m_focus.invoiceLineFocus().size()) == count)
        return;
    const std::vector<FocusHandle*> handles = m_focus.createInvoiceLineFocus(count);
    // The handler holds a position, not a row: the invoice may have no row when its focus is
    // requested, and _scrollToRow gets it one.
    for (int i = 0; i < count; ++i)
        connect(handles[std::size_t(i)], &FocusHandle::focusRequested, this, [this, i] { _scrollToRow(i); });
    // Rows that already show an invoice are given their handle here, since _showInvoice hands one
    // over only when a row changes position.
    for (PooledRow& row : m_pool)
        row.focus->setHandle(m_focus.invoiceLineFocusAt(row.index));
}

// Adds a free row to the pool, with no buffer or handle yet. Its index of -1 differs from every
// position, so the first _showInvoice binds and places it. The handlers read row.index when they
// run, and so act on the invoice shown at that moment.
InvoicesToImpactList::PooledRow& InvoicesToImpactList::_newRow() {
    auto* widget = new DetailledPaymentInvoiceRow({}, m_rowsArea);
    DetailledPaymentColumns::fitToWindow(*widget, window()->width());
    QLineEdit* input = widget->input();
    PooledRow& row = m_pool.emplace_back(PooledRow{widget, new TextBinding(*input, nullptr), new FocusBinding(*input, nullptr)});
    onUserEdit(*input, [this, &row](const QString& text) { _onInvoiceEdited(row.index, text); });
    connect(input, &QLineEdit::returnPressed, this, [this, &row] { _onInvoiceEnter(row.index); });
    // Qt emits editingFinished on Enter as well as when the focus leaves, so this also runs after
    // an amount is confirmed.
    connect(input, &QLineEdit::editingFinished, this, [this, &row] { _onInvoiceLeft(row.index); });
    widget->show();
    return row;
}

void InvoicesToImpactList::_layoutRows() {
    // The invoices' rows as the pool sees them. A row in view shows its invoice's latest
    // remaining amount, status and message.
    struct InvoiceRows {
        InvoicesToImpactList& list;

        int size() const { return int(list.m_pool.size()); }
        int position(int row) const {
            // A position past the end counts as no invoice, because _showInvoice would read beyond
            // the list with it.
            const int index = list.m_pool[std::size_t(row)].index;
            return index < int(list.m_shownIds.size()) ? index : -1;
        }
        bool holdsFocus(int row) const { return list.m_pool[std::size_t(row)].widget->input()->hasFocus(); }
        // A row that stays where it is goes through the same call as one that changes invoice, to
        // pick up the latest amounts; _showInvoice itself skips the binding when the position is
        // the same.
        void keep(int row, int position) { list._showInvoice(list.m_pool[std::size_t(row)], position); }
        void show(int row, int position) { list._showInvoice(list.m_pool[std::size_t(row)], position); }
        int add() {
            list._newRow();
            return size() - 1;
        }
        void park(int row) { list._park(list.m_pool[std::size_t(row)]); }
    } rows{*this};
    RowPool::layOut(rows, RowPool::inView(int(m_shownIds.size()), m_scroll->verticalScrollBar()->value(),
                                          m_scroll->viewport()->height(), m_rowHeight, rowsBelowInvoices));
}

// The index must be a valid position in unpaidInvoices(). _layoutRows counts positions from
// m_shownIds, which _follow brings in line with the controller before it lays the rows out.
void InvoicesToImpactList::_showInvoice(PooledRow& row, int index) {
    const Invoice& invoice = m_payment.unpaidInvoices()[std::size_t(index)];
    const auto* input = m_payment.invoiceInput(invoice.id);
    DetailledPaymentInvoiceRow& widget = *row.widget;
    // "Réglé" grows after each turn: the cells are set each time (a cell whose text is the same
    // is left alone).
    widget.setCells({invoice.number, invoice.date, alreadyPaid(invoice), invoice.totalWithTax + QStringLiteral(" €")});
    // Binding and placing are done only when the row changes invoice. The index is stored first,
    // since _placeRow works out the top from it. Stripes follow the position (0, 2, 4...), so the
    // pattern holds whichever row of the pool is used.
    if (row.index != index) {
        row.index = index;
        widget.setStriped(index % 2 == 0);
        row.amount->setBuffer(input ? input->buffer.get() : nullptr);
        row.focus->setHandle(m_focus.invoiceLineFocusAt(index));
        _placeRow(row);
    }
    widget.setRemaining(invoice.newRemainingAmount);
    if (input) {
        widget.setStatus(input->status);
        widget.setMessage(input->message);
    }
    widget.input()->setEnabled(m_payment.paymentTypeAmountSet());
}

void InvoicesToImpactList::_park(PooledRow& row) {
    if (row.index < 0)
        return;
    // Must come before clearFocus, which can make the input emit editingFinished: _onInvoiceLeft
    // then receives -1 and does nothing, where the old index could by now name an invoice of the
    // new list.
    row.index = -1;
    // A row leaving the list takes the keyboard focus with it, as a row taken off the screen would.
    if (row.widget->input()->hasFocus())
        row.widget->input()->clearFocus();
    row.amount->setBuffer(nullptr);
    row.focus->setHandle(nullptr);
    _placeRow(row);
}

// To be called whenever the row's index or the row height changes. With rows of 54 pixels, index 3
// gives a top of 162; a free row gets -108, and its lower edge stays 54 pixels above the list.
void InvoicesToImpactList::_placeRow(const PooledRow& row) {
    // A row without an invoice waits above the list, where nothing is painted, rather than
    // hidden: showing it again would lay out and show its cells each time the list scrolls.
    const int top = row.index >= 0 ? row.index * m_rowHeight : -2 * m_rowHeight;
    row.widget->setGeometry(0, top, m_rowsArea->width(), m_rowHeight);
}

void InvoicesToImpactList::_scrollToRow(int index) {
    QScrollBar* scrollBar = m_scroll->verticalScrollBar();
    const int top = scrollBar->value();
    // Aims at the middle of the row with half a row as margin, so that the whole row comes into
    // view: for index 20 and rows of 54 pixels, 1107 plus or minus 27 covers 1080 to 1134.
    m_scroll->ensureVisible(0, index * m_rowHeight + m_rowHeight / 2, 0, m_rowHeight / 2);
    // A scroll has laid the rows out already (the scroll bar's signal).
    if (scrollBar->value() == top)
        _layoutRows();
}

DetailledPaymentInvoiceRow* InvoicesToImpactList::rowWidget(int index) const {
    const auto found = std::find_if(m_pool.begin(), m_pool.end(), [index](const PooledRow& row) { return row.index == index; });
    // A negative index is turned away because -1 would match a free row.
    return index < 0 || found == m_pool.end() ? nullptr : found->widget;
}

int InvoicesToImpactList::shownRowCount() const {
    // Counts the rows just outside the view too, and a focused row that was scrolled away.
    return int(std::count_if(m_pool.begin(), m_pool.end(), [](const PooledRow& row) { return row.index >= 0; }));
}

namespace {

// What an amount input of the section acts on: the unpaid invoice's or the pending invoice's.
struct AmountTarget {
    // A reference into the controller's data: a target is made for one event and must not be kept
    // after it.
    TextBuffer& buffer;
    std::function<void(PaymentStatus)> setStatus;
    std::function<void(const QString& amount)> cap;
    std::function<void(const QString& message)> setMessage;
    std::function<void(const QString& amount)> submit;
};

// A change typed in the input: an emptied input reads "0.00" again (a "0" typed stays, so that
// "0.10" can be typed); a readable amount is capped; a negative or unreadable one is refused.
void amountEdited(const QString& text, const AmountTarget& target) {
    if (text.isEmpty())
        target.buffer.setText(QStringLiteral("0.00"));
    // The typed text is tested, but the cap is given the buffer's: an emptied input passes as
    // empty, and "0.00" is what gets capped.
    if (!emptyOrReadableAmount(text)) {
        target.setStatus(PaymentStatus::error);
    } else {
        target.setStatus(PaymentStatus::waiting);
        target.cap(target.buffer.text());
    }
    // Reads the buffer again, because it may now hold "0.00" or what the cap put there instead of
    // the typed text.
    target.setMessage(emptyOrReadableAmount(target.buffer.text()) ? QString() : DetailledPaymentController::invalidValueMessage);
}

// Enter in the input: a readable amount is confirmed and the focus moves on.
void amountEntered(QWidget* screen, const AmountTarget& target, DetailledPaymentFocusController& focus) {
    const QString amount = target.buffer.text();
    if (!emptyOrReadableAmount(amount)) {
        SnackBarService::showError(screen, DetailledPaymentController::invalidValueMessage);
        return;
    }
    // The status turns to ok and the focus moves only if the submit went through. On an AppError
    // the focus stays in the input, so that the amount can be corrected.
    try {
        target.submit(amount);
        target.setStatus(PaymentStatus::ok);
        focus.nextFocus();
    } catch (const AppError& error) {
        SnackBarService::showError(screen, error);
    }
}

// Gives nothing for a free row (-1), a position past the end or an invoice without an input, and
// the handlers then do nothing. Status and message go by the invoice's id, which still names the
// same invoice if a submit changes the list; only the submit goes by position.
std::optional<AmountTarget> invoiceTarget(DetailledPaymentController& payment, int row) {
    if (row < 0 || row >= int(payment.unpaidInvoices().size()))
        return std::nullopt;
    // A copy, since the functions below keep it while they call the controller that owns the list.
    const Invoice invoice = payment.unpaidInvoices()[std::size_t(row)];
    const auto* input = payment.invoiceInput(invoice.id);
    if (!input)
        return std::nullopt;
    TextBuffer& buffer = *input->buffer;
    return AmountTarget{
        buffer,
        [&payment, id = invoice.id](PaymentStatus status) { payment.updateEditStatus(id, status); },
        [&payment, &buffer, invoice](const QString& amount) { payment.handleValueInvoices(amount, buffer, invoice); },
        [&payment, id = invoice.id](const QString& message) { payment.setInvoiceMessage(id, message); },
        [&payment, row](const QString& amount) { payment.submitPaymentToInvoice(row, amount); },
    };
}

std::optional<AmountTarget> pendingTarget(DetailledPaymentController& payment) {
    if (!payment.invoicePending())
        return std::nullopt;
    TextBuffer& buffer = payment.pendingAmountBuffer;
    return AmountTarget{
        buffer,
        [&payment](PaymentStatus status) { payment.updatePendingEditStatus(status); },
        [&payment, &buffer](const QString& amount) {
            // The pending invoice is read when the cap runs, not when the target is made, so it
            // must still be there at that point of the event.
            payment.handleValueInvoicePending(amount, buffer, *payment.invoicePending());
        },
        [&payment](const QString& message) { payment.setPendingMessage(message); },
        [&payment](const QString& amount) { payment.submitPaymentToInvoicePending(amount); },
    };
}

} // namespace

// The target is looked up at each event rather than stored with the row, which shows one invoice
// after another as the list scrolls.
void InvoicesToImpactList::_onInvoiceEdited(int row, const QString& text) {
    if (const auto target = invoiceTarget(m_payment, row))
        amountEdited(text, *target);
}

void InvoicesToImpactList::_onInvoiceEnter(int row) {
    if (const auto target = invoiceTarget(m_payment, row))
        amountEntered(this, *target, m_focus);
}

void InvoicesToImpactList::_onInvoiceLeft(int row) {
    if (const auto target = invoiceTarget(m_payment, row))
        DetailledPaymentController::leaveAmountInput(target->buffer);
}

void InvoicesToImpactList::_onPendingEdited(const QString& text) {
    if (const auto target = pendingTarget(m_payment))
        amountEdited(text, *target);
}

// Enter follows the same path as for an unpaid invoice; without a pending invoice there is no
// target and nothing is submitted.
void InvoicesToImpactList::_onPendingEnter() {
    if (const auto target = pendingTarget(m_payment))
        amountEntered(this, *target, m_focus);
}
