/*
 * Shows invoices as painted rows and turns a click, a key or an assistive-technology press into
 * one signal, chosen, which carries an action and a row number. The list owns a model that holds
 * the invoices with their past-due flags, and a delegate that paints a row and hit-tests mouse
 * releases on it. Painting, hit-testing and the description built by paintedRow take their
 * rectangles from linesOf and the static buttonRect, so what is seen, clicked and read stays in
 * step. The list does nothing with an action beyond emitting it.
 */
#include "components/tables/unpaid_invoices_list.h"

#include "components/buttons/invoice_icons.h"
#include "services/unpaid_invoices_summary.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/theme.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include <array>
#include <optional>

namespace {

// Less the padding above and below, 76 leaves 56 pixels, so each of the two text lines gets 28. A
// button, 30 high, passes its line by one pixel above and below; a change to one of these values
// must keep the buttons inside the row.
constexpr int invoiceRowHeight = 76;
constexpr int rowPadding = 10;
constexpr int iconButton = 30;
// An icon button is the icon and its key after it.
constexpr int keyCaptionWidth = 30;
// 30 for the icon and 30 for the key give an area 60 wide, all of which answers a click.
constexpr int keyedIconButton = iconButton + keyCaptionWidth;
constexpr int payButtonWidth = 130;
constexpr int focusFrameWidth = 3;
constexpr int columnGap = 6;

const QColor pastDueBackground(0xEF, 0x9A, 0x9A);
// Blue, seen on a white row as on a red one.
const QColor focusFrame(0x21, 0x96, 0xF3);

const QString remainingLabel = QStringLiteral("Reste : ");
const QString dueLabel = QStringLiteral("Echéance : ");

// These texts serve both the painting and paintedRow. The amounts are used as the strings the
// invoice holds, with no number formatting.
QString numberAndDate(const Invoice& invoice) { return invoice.number + QStringLiteral(" : ") + invoice.date; }
QString totalText(const Invoice& invoice) { return QStringLiteral("total : ") + invoice.totalWithTax + QStringLiteral(" €"); }
QString remainingText(const Invoice& invoice) { return invoice.remainingAmount + QStringLiteral(" €"); }

// A row's two lines of text, inside its padding.
struct RowLines {
    QRect first;
    QRect second;
};

// For a row 600 wide and 76 high at (0, 0), first is 580 by 28 at (10, 10) and second is the same
// rectangle moved down to y = 38.
RowLines linesOf(const QRect& row) {
    const int lineHeight = (row.height() - 2 * rowPadding) / 2;
    const QRect first(row.left() + rowPadding, row.top() + rowPadding, row.width() - 2 * rowPadding, lineHeight);
    return {first, first.translated(0, lineHeight)};
}

} // namespace

// A flat model over invoices fixed at construction: it offers no way to add, remove or reorder
// them, so a row number means the same invoice for as long as the list lives. Both vectors are
// indexed by that row number.
class UnpaidInvoicesModel final : public QAbstractListModel {
public:
    UnpaidInvoicesModel(std::vector<Invoice> invoices, QObject* parent)
        : QAbstractListModel(parent), m_invoices(std::move(invoices)) {
        m_pastDue.reserve(m_invoices.size());
        // Taken once, so every row is judged against the same time. The flags are then kept rather
        // than worked out at each paint, and a row does not change colour while the list is open.
        const QDateTime now = QDateTime::currentDateTime();
        for (const Invoice& invoice : m_invoices)
            m_pastDue.push_back(UnpaidInvoicesSummary::isPastDue(invoice, now));
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_invoices.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        // The delegate does not paint this text; the view's own type-ahead search matches typed
        // characters against it.
        if (role == Qt::DisplayRole && index.isValid())
            return invoice(index.row()).number;
        return {};
    }

    // There is no bounds check here or in pastDue: row must lie between 0 and rowCount - 1.
    const Invoice& invoice(int row) const { return m_invoices[std::size_t(row)]; }
    bool pastDue(int row) const { return m_pastDue[std::size_t(row)]; }

private:
    std::vector<Invoice> m_invoices;
    std::vector<bool> m_pastDue;
};

namespace {

class UnpaidInvoiceDelegate final : public QStyledItemDelegate {
public:
    // The list is both the parent that owns this delegate and the source of its rows. The order of
    // the two icon sets matters, as paint picks index 0 for a white row and 1 for a red one.
    explicit UnpaidInvoiceDelegate(UnpaidInvoicesList& list)
        : QStyledItemDelegate(&list), m_list(list), m_icons{ButtonIcons(Theme::primary()), ButtonIcons(Qt::white)} {}

    // The height is the same for every row, which setUniformItemSizes in the list's constructor
    // relies on.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), invoiceRowHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Invoice& invoice = m_list.invoice(index.row());
        const bool pastDue = m_list.pastDue(index.row());
        const QRect row = option.rect;
        painter->save();
        painter->fillRect(row, pastDue ? pastDueBackground : QColor(Qt::white));
        painter->setPen(QColor(0xBD, 0xBD, 0xBD));
        painter->drawLine(row.bottomLeft(), row.bottomRight());

        QFont normal = option.font;
        normal.setPixelSize(Theme::bodyTextPixelSize - 2);
        QFont bold = normal;
        bold.setBold(true);
        const QColor text = option.palette.color(QPalette::Text);
        const auto [first, second] = linesOf(row);

        painter->setPen(text);
        painter->setFont(normal);
        painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter, numberAndDate(invoice));
        // Right side of the first line, drawn from the right: the bold remaining amount last.
        const QString remaining = remainingText(invoice);
        // Measured in the bold font it is drawn with, because the regular text is then
        // right-aligned against it: an amount 80 pixels wide makes that text end 80 pixels before
        // the end of the line.
        const int remainingWidth = QFontMetrics(bold).horizontalAdvance(remaining);
        painter->setFont(bold);
        painter->drawText(first, Qt::AlignRight | Qt::AlignVCenter, remaining);
        painter->setFont(normal);
        painter->drawText(first.adjusted(0, 0, -remainingWidth, 0), Qt::AlignRight | Qt::AlignVCenter,
                          totalText(invoice) + QStringLiteral("   ") + remainingLabel);

        painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter, dueLabel);
        painter->setFont(bold);
        // The date starts where the label ends, so the offset uses the regular font the label was
        // drawn in, not the bold one now set on the painter.
        painter->drawText(second.adjusted(QFontMetrics(normal).horizontalAdvance(dueLabel), 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, invoice.dueDate);

        // On a red row the buttons are drawn in white, elsewhere in the program's red.
        const QColor buttonColor = pastDue ? QColor(Qt::white) : Theme::primary();
        const ButtonIcons& icons = m_icons[pastDue ? 1 : 0];
        painter->setPen(buttonColor);
        painter->setFont(normal);
        _paintIconButton(*painter, icons.pdf, row, UnpaidInvoicesList::Action::Pdf);
        _paintIconButton(*painter, icons.email, row, UnpaidInvoicesList::Action::Email);
        painter->setFont(bold);
        painter->drawText(UnpaidInvoicesList::buttonRect(row, UnpaidInvoicesList::Action::Pay), Qt::AlignCenter,
                          UnpaidInvoicesList::buttonName(UnpaidInvoicesList::Action::Pay));
        // The row the keys act on.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(focusFrame, focusFrameWidth));
            painter->setBrush(Qt::NoBrush);
            // The pen is centred on the rectangle's edge. With a width of 3 the inset is 3 / 2 + 1
            // = 2, which keeps the whole stroke inside this row instead of spilling onto its
            // neighbours.
            const int inset = focusFrameWidth / 2 + 1;
            painter->drawRect(row.adjusted(inset, inset, -inset, -inset));
        }
        painter->restore();
    }

    // The view passes mouse events here even though its edit triggers are off, and no editor is
    // ever opened. The action fires on the release of the left button; false leaves the event to
    // the view.
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        for (const auto action : {UnpaidInvoicesList::Action::Pdf, UnpaidInvoicesList::Action::Email,
                                  UnpaidInvoicesList::Action::Pay}) {
            // Both the row's rectangle and the mouse position are in viewport coordinates, so they
            // compare directly, and this is the same area paint drew in.
            if (UnpaidInvoicesList::buttonRect(option.rect, action).contains(mouse->position().toPoint())) {
                Q_EMIT m_list.chosen(action, index.row());
                return true;
            }
        }
        return false;
    }

private:
    // The icon on the left of the button's area, its key on the right.
    static void _paintIconButton(QPainter& painter, const QIcon& icon, const QRect& row,
                                 UnpaidInvoicesList::Action action) {
        const QRect area = UnpaidInvoicesList::buttonRect(row, action);
        // The left 30 by 30 square shrinks by 3 on each side to 24 by 24, the size ButtonIcons
        // asks for with iconButton - 6.
        icon.paint(&painter, QRect(area.topLeft(), QSize(iconButton, iconButton)).adjusted(3, 3, -3, -3));
        painter.drawText(area.adjusted(iconButton, 0, 0, 0), Qt::AlignCenter, UnpaidInvoicesList::keyCaption(action));
    }

    // Drawn once, not for every row painted.
    struct ButtonIcons {
        explicit ButtonIcons(const QColor& color)
            : pdf(InvoiceIcons::pdf(color, iconButton - 6)), email(InvoiceIcons::email(color, iconButton - 6)) {}
        QIcon pdf;
        QIcon email;
    };

    UnpaidInvoicesList& m_list;
    std::array<ButtonIcons, 2> m_icons; // on a white row, on a red row
};

} // namespace

// setModel must come before setCurrentIndex, since the current row lives in the selection model it
// installs. With no invoice, index(0) is invalid: no row is current and the action keys emit
// nothing.
UnpaidInvoicesList::UnpaidInvoicesList(std::vector<Invoice> invoices, QWidget* screen, QWidget* parent)
    : QListView(parent), m_model(new UnpaidInvoicesModel(std::move(invoices), this)) {
    setObjectName(QStringLiteral("unpaidInvoicesList"));
    setModel(m_model);
    setItemDelegate(new UnpaidInvoiceDelegate(*this));
    setUniformItemSizes(true);
    // Nothing is ever selected; the current row alone says which invoice the keys act on, and the
    // delegate frames it while the list has the focus.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Computed once from the window's size at construction, so it does not follow a later resize.
    setFixedHeight(ModalDialog::shareOfWindow(screen, 1, 0.55).height());
    // The keys act on the first invoice until the cashier moves.
    setCurrentIndex(m_model->index(0));
}

const Invoice& UnpaidInvoicesList::invoice(int row) const { return m_model->invoice(row); }

bool UnpaidInvoicesList::pastDue(int row) const { return m_model->pastDue(row); }

QRect UnpaidInvoicesList::buttonRect(int row, Action action) const {
    return buttonRect(visualRect(m_model->index(row)), action);
}

// The buttons are laid out from the right edge. For a row 600 wide and 76 high at (0, 0), right()
// is 599, so Pay starts at 599 - 10 - 130 = 459, Email at 459 - 6 - 60 = 393 and Pdf at 459 - 2 *
// 66 = 327. Their top is 10 + 28 + (28 - 30) / 2 = 37. The result is in the coordinates of the
// rectangle passed in.
QRect UnpaidInvoicesList::buttonRect(const QRect& rowRect, Action action) {
    const int lineHeight = (rowRect.height() - 2 * rowPadding) / 2;
    const int top = rowRect.top() + rowPadding + lineHeight + (lineHeight - iconButton) / 2;
    const int payLeft = rowRect.right() - rowPadding - payButtonWidth;
    switch (action) {
    case Action::Pay:
        return QRect(payLeft, top, payButtonWidth, iconButton);
    case Action::Email:
        return QRect(payLeft - columnGap - keyedIconButton, top, keyedIconButton, iconButton);
    case Action::Pdf:
        return QRect(payLeft - 2 * (columnGap + keyedIconButton), top, keyedIconButton, iconButton);
    }
    return {};
}

QString UnpaidInvoicesList::keyCaption(Action action) {
    switch (action) {
    case Action::Pdf:
        return QStringLiteral("(P)");
    case Action::Email:
        return QStringLiteral("(M)");
    case Action::Pay:
        return QStringLiteral("(Entrée)");
    }
    return {};
}

QString UnpaidInvoicesList::buttonName(Action action) {
    switch (action) {
    case Action::Pdf:
        return QStringLiteral("PDF ") + keyCaption(action);
    case Action::Email:
        return QStringLiteral("E-mail ") + keyCaption(action);
    case Action::Pay:
        return QStringLiteral("Régler ") + keyCaption(action);
    }
    return {};
}

namespace {

std::optional<UnpaidInvoicesList::Action> actionOfKey(const QKeyEvent& event) {
    // Keypad is let through because the numeric Enter key carries it, and Shift so that a capital
    // P or M works too.
    if (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return std::nullopt; // Alt and Ctrl with a letter belong to the menus and shortcuts
    switch (event.key()) {
    case Qt::Key_P:
        return UnpaidInvoicesList::Action::Pdf;
    case Qt::Key_M:
        return UnpaidInvoicesList::Action::Email;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return UnpaidInvoicesList::Action::Pay;
    default:
        return std::nullopt;
    }
}

} // namespace

void UnpaidInvoicesList::keyPressEvent(QKeyEvent* event) {
    const std::optional<Action> action = actionOfKey(*event);
    if (!action) {
        QListView::keyPressEvent(event); // Up and Down move the focused row
        return;
    }
    // An action key is consumed even when it emits nothing, so Enter does not travel on to the
    // parent dialog. A key held down emits once, on its first press, as the repeats are dropped.
    event->accept();
    if (!event->isAutoRepeat() && currentIndex().isValid())
        Q_EMIT chosen(*action, currentIndex().row());
}

int UnpaidInvoicesList::paintedRowCount() const { return m_model->rowCount({}); }

PaintedRow UnpaidInvoicesList::paintedRow(int index) const {
    const Invoice& shown = invoice(index);
    // visualRect is relative to the viewport while the rectangles returned here are relative to
    // the list, so the row is shifted first. With the viewport at (1, 1), a row at y = 76 is
    // reported at 77 and its buttons, derived from the shifted row, at 114.
    const QPoint viewport = this->viewport()->pos();
    const QRect row = visualRect(m_model->index(index)).translated(viewport);
    const auto [first, second] = linesOf(row);
    const QString remaining = remainingLabel + remainingText(shown);
    const QString due = dueLabel + shown.dueDate;
    // The row's name joins its four texts with commas for reading in one go. The first three items
    // share the rectangle of the whole first line, not the part each text covers.
    PaintedRow painted{.role = QAccessible::ListItem,
                       .focused = hasFocus() && currentIndex().row() == index,
                       .name = QStringList{numberAndDate(shown), totalText(shown), remaining, due}.join(QStringLiteral(", ")),
                       .rect = row,
                       .items = {{.name = numberAndDate(shown), .rect = first},
                                 {.name = totalText(shown), .rect = first},
                                 {.name = remaining, .rect = first},
                                 {.name = due, .rect = second}}};
    // Pressing a button is the cashier's action on the list, not a change made by reading it.
    const QPointer<UnpaidInvoicesList> list(const_cast<UnpaidInvoicesList*>(this));
    for (const Action action : {Action::Pdf, Action::Email, Action::Pay}) {
        // The press callback may be kept after the list is gone; the QPointer is then null and the
        // call does nothing. It emits the same signal as a click or a key.
        painted.items.push_back({.role = QAccessible::Button,
                                 .name = buttonName(action),
                                 .rect = buttonRect(row, action),
                                 .press = [list, action, index] {
                                     if (list)
                                         Q_EMIT list->chosen(action, index);
                                 }});
    }
    return painted;
}
