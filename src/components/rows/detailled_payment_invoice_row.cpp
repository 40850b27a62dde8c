/*
 * Draws the header and the invoice rows of the detailed payment table. Both lay out their cells in
 * the same column order, so fitToWindow can size either one by position and keep the columns
 * aligned. A row has text cells, an amount input, a remaining amount and a status cell with icon
 * and message. Its setters change what is shown; it computes no amounts or statuses itself.
 */
#include "components/rows/detailled_payment_invoice_row.h"

#include "components/inputs/amount_field.h"
#include "ui_kit/shrinking_label.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int headerHeight = 50;
constexpr int cellMargin = 5;
const QColor stripeColor(0xEE, 0xEE, 0xEE);

// A text cell; a text wider than its column is drawn smaller rather than cut.
QLabel* cell(const QString& text, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new ShrinkingLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    Theme::markAsTableCell(*label);
    return label;
}

// A cell holding a widget, with the same lines and margins as a text cell.
QWidget* frameCell(QWidget* content, QWidget* parent) {
    auto* frame = new QFrame(parent);
    Theme::markAsTableCell(*frame);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(cellMargin, 2, cellMargin, 2);
    layout->setSpacing(6);
    // The content may have been created without a parent; from here the frame owns it.
    content->setParent(frame);
    layout->addWidget(content);
    return frame;
}

QHBoxLayout* columnsLayout(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

QWidget* DetailledPaymentColumns::header(const QStringList& titles, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setFixedHeight(headerHeight);
    QHBoxLayout* layout = columnsLayout(row);
    for (int column = 0; column < count; ++column) {
        // QStringList::value gives an empty string past the end, so a short list leaves blank
        // titles instead of failing.
        QLabel* title = cell(titles.value(column), Qt::AlignCenter, row);
        Theme::setText(*title, Theme::bodyTextPixelSize, true);
        // The last column alone stretches; the others get their fixed width from fitToWindow.
        layout->addWidget(title, column == count - 1 ? 1 : 0);
    }
    return row;
}

// Expects a row laid out as by header() or the row constructor: a widget at each of the first
// count - 1 positions, in column order. The last column is skipped and takes the width that
// remains, including what the int cast cuts off.
void DetailledPaymentColumns::fitToWindow(QWidget& row, int windowWidth) {
    for (int column = 0; column < count - 1; ++column)
        row.layout()->itemAt(column)->widget()->setFixedWidth(int(windowWidth * windowShares[column]));
}

// The order of the addWidget calls is the column order: text cells, amount, remaining, status. It
// must match the header's titles and windowShares, since widths are given by position.
DetailledPaymentInvoiceRow::DetailledPaymentInvoiceRow(const QStringList& cells, QWidget* parent)
    : QWidget(parent), m_amount(new AmountField), m_remaining(nullptr), m_statusIcon(new QLabel),
      m_message(new QLabel) {
    QHBoxLayout* layout = columnsLayout(this);
    const Qt::Alignment alignments[textCellCount] = {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight,
                                                     Qt::AlignRight};
    for (int column = 0; column < textCellCount; ++column) {
        m_cells[column] = cell(cells.value(column), alignments[column], this);
        layout->addWidget(m_cells[column]);
    }
    m_amount->input()->setObjectName(QStringLiteral("amountInput"));
    layout->addWidget(frameCell(m_amount, this));
    m_remaining = cell(QString(), Qt::AlignHCenter, this);
    m_remaining->setObjectName(QStringLiteral("remaining"));
    layout->addWidget(m_remaining);

    // Created without a parent; frameCell below adopts it, and its own layout adopts the icon,
    // divider and message.
    auto* status = new QWidget;
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    m_statusIcon->setObjectName(QStringLiteral("statusIcon"));
    m_statusIcon->setAlignment(Qt::AlignCenter);
    m_statusIcon->setMinimumWidth(40);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    Theme::markAsDivider(*divider);
    m_message->setObjectName(QStringLiteral("statusMessage"));
    Theme::markAsError(*m_message);
    statusLayout->addWidget(m_statusIcon);
    statusLayout->addWidget(divider);
    statusLayout->addWidget(m_message, 1);
    layout->addWidget(frameCell(status, this), 1);
    // A new row shows the check mark until setStatus is called with something else.
    setStatus(PaymentStatus::ok);
}

QLineEdit* DetailledPaymentInvoiceRow::input() const { return m_amount->input(); }

// Replaces the text cells only, leaving amount, remaining and status alone. A list that is too
// short blanks the cells it does not cover.
void DetailledPaymentInvoiceRow::setCells(const QStringList& cells) {
    for (int column = 0; column < textCellCount; ++column) {
        if (m_cells[column]->text() != cells.value(column))
            m_cells[column]->setText(cells.value(column));
    }
}

QString DetailledPaymentInvoiceRow::cellText(int column) const { return m_cells[column]->text(); }

void DetailledPaymentInvoiceRow::setStriped(bool striped) {
    if (striped == m_striped)
        return;
    m_striped = striped;
    // update() only schedules a repaint; the stripe is drawn later in paintEvent.
    update();
}

// Fills just the area being repainted. The cells are child widgets and paint after this, so they
// appear on top of the stripe.
void DetailledPaymentInvoiceRow::paintEvent(QPaintEvent* event) {
    if (m_striped)
        QPainter(this).fillRect(event->rect(), stripeColor);
}

void DetailledPaymentInvoiceRow::setRemaining(const QString& amount) {
    m_remaining->setText(amount + QStringLiteral(" €"));
}

// Returns rich text, not a plain character: the colour comes from the theme as a name such as
// #rrggbb placed in the style.
QString DetailledPaymentInvoiceRow::iconForStatus(PaymentStatus status) {
    switch (status) {
    case PaymentStatus::ok:
        return QStringLiteral("<span style='color:%1'>✔</span>").arg(Theme::success().name());
    case PaymentStatus::waiting:
        // Drawn from an image: the hourglass character is missing from the usual fonts of the
        // cash desk's system (DejaVu among them), which would show an empty box.
        return QStringLiteral("<img src=':/hourglass.png'>");
    case PaymentStatus::error:
        return QStringLiteral("<span style='color:%1'>⚠</span>").arg(Theme::error().name());
    }
    // Reached only by a value outside the three cases, which shows no icon.
    return {};
}

void DetailledPaymentInvoiceRow::setStatus(PaymentStatus status) {
    const QString icon = iconForStatus(status);
    // Compares the markup itself, so setting the same status again leaves the label untouched.
    if (m_statusIcon->text() != icon)
        m_statusIcon->setText(icon);
}

// An empty message clears the text; the status icon is set separately and does not follow it.
void DetailledPaymentInvoiceRow::setMessage(const QString& message) {
    if (m_message->text() != message)
        m_message->setText(message);
}
