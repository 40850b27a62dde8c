#include "components/tables/invoices_to_impact_list.h"

#include "components/rows/detailled_payment_invoice_row.h"
#include "controllers/detailled_payment_controller.h"
#include "controllers/detailled_payment_focus_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "gui/services/snackbar_service.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace {

constexpr double rowHeightShare = 0.05;
constexpr int minimumRowHeight = 44;

const QStringList unpaidHeaders = {QStringLiteral("N°"),    QStringLiteral("Date"),      QStringLiteral("Réglé"),
                                   QStringLiteral("T.T.C"), QStringLiteral("Versement"), QStringLiteral("Reste"),
                                   QStringLiteral("Statut")};
const QStringList pendingHeaders = {QStringLiteral("N°"),    QStringLiteral("Date"),      QString(),
                                    QStringLiteral("T.T.C"), QStringLiteral("Versement"), QStringLiteral("Reste"),
                                    QStringLiteral("Statut")};

QLabel* blockTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    QFont font = title->font();
    font.setUnderline(true);
    title->setFont(font);
    Theme::setText(*title, Theme::titlePixelSize);
    return title;
}

QFrame* card(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    return frame;
}

QString alreadyPaid(const Invoice& invoice) {
    try {
        return NumberText::twoDecimals(invoice.getAlreadyPaidAmount()) + QStringLiteral(" €");
    } catch (const AppError&) {
        return {};
    }
}

bool readable(const QString& text) { return NumberText::tryParseNumber(text).has_value(); }

} // namespace

InvoicesToImpactList::InvoicesToImpactList(ControllerRegistry& registry, QWidget* parent)
    : QWidget(parent), m_payment(registry.get<DetailledPaymentController>()),
      m_focus(registry.get<DetailledPaymentFocusController>()), m_total(new QLabel(this)),
      m_noUnpaid(new QLabel(noInvoiceText, this)), m_unpaidCard(card(this)), m_scroll(new QScrollArea) {
    setObjectName(QStringLiteral("invoicesToImpactList"));
    m_total->setObjectName(QStringLiteral("totalToDispatch"));
    m_total->setAlignment(Qt::AlignRight);
    Theme::setText(*m_total, Theme::titlePixelSize);

    auto* pendingBlock = new QWidget(this);
    m_pendingBlock = new QVBoxLayout(pendingBlock);
    m_pendingBlock->setContentsMargins(0, 0, 0, 0);
    m_pendingBlock->addWidget(blockTitle(QStringLiteral("Facture en attente"), pendingBlock));

    auto* unpaidBlock = new QWidget(this);
    auto* unpaidLayout = new QVBoxLayout(unpaidBlock);
    unpaidLayout->setContentsMargins(0, 0, 0, 0);
    unpaidLayout->addWidget(blockTitle(QStringLiteral("Factures non réglées"), unpaidBlock));
    m_noUnpaid->setObjectName(QStringLiteral("noUnpaidInvoice"));
    unpaidLayout->addWidget(m_noUnpaid);
    auto* cardLayout = new QVBoxLayout(m_unpaidCard);
    m_unpaidHeader = DetailledPaymentColumns::header(unpaidHeaders, m_unpaidCard);
    m_unpaidHeader->setObjectName(QStringLiteral("unpaidHeader"));
    cardLayout->addWidget(m_unpaidHeader);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The unpaid invoices take the height the page leaves them and scroll, so that the action
    // bar below stays on a small screen.
    cardLayout->addWidget(m_scroll, 1);
    unpaidLayout->addWidget(m_unpaidCard, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_total);
    layout->addWidget(pendingBlock);
    layout->addWidget(unpaidBlock, 1);

    connect(&m_payment, &Observable::changed, this, &InvoicesToImpactList::_follow);
    connect(&m_focus, &Observable::changed, this, &InvoicesToImpactList::_registerLineFocus);
    _follow();
}

void InvoicesToImpactList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _applySizes();
}

void InvoicesToImpactList::_applySizes() {
    const QSize window = this->window()->size();
    const int rowHeight = std::max(minimumRowHeight, int(window.height() * rowHeightShare));
    m_scroll->setMinimumHeight(rowHeight);
    for (DetailledPaymentInvoiceRow* row : m_rows) {
        row->setFixedHeight(rowHeight);
        DetailledPaymentColumns::fitToWindow(*row, window.width());
    }
    DetailledPaymentColumns::fitToWindow(*m_unpaidHeader, window.width());
    if (m_pendingRow) {
        m_pendingRow->setFixedHeight(rowHeight);
        DetailledPaymentColumns::fitToWindow(*m_pendingRow, window.width());
        DetailledPaymentColumns::fitToWindow(*m_pendingHeader, window.width());
    }
}

void InvoicesToImpactList::_follow() {
    const QString total = QStringLiteral("Total à répartir : <b>%1 €</b>").arg(m_payment.valueLeftToDispatch());
    if (m_total->text() != total)
        m_total->setText(total);

    std::vector<qint64> ids;
    for (const Invoice& invoice : m_payment.unpaidInvoices())
        ids.push_back(invoice.id);
    if (ids != m_shownIds)
        _buildUnpaidRows();

    const bool editable = m_payment.paymentTypeAmountSet();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Invoice& invoice = m_payment.unpaidInvoices()[i];
        DetailledPaymentInvoiceRow& row = *m_rows[i];
        row.setRemaining(invoice.newRemainingAmount);
        if (const auto* input = m_payment.invoiceInput(invoice.id)) {
            row.setStatus(input->status);
            row.setMessage(input->message);
        }
        row.input()->setEnabled(editable);
    }
    _followPending();
}

void InvoicesToImpactList::_followPending() {
    const auto& pending = m_payment.invoicePending();
    const qint64 shownId = pending ? pending->id : 0;
    if (shownId != m_shownPendingId) {
        m_shownPendingId = shownId;
        // Deleted once control is back: one of its inputs may be running a handler.
        if (m_pendingContent) {
            m_pendingContent->hide();
            m_pendingContent->deleteLater();
        }
        m_pendingRow = nullptr;
        m_pendingHeader = nullptr;
        if (!pending) {
            auto* none = new QLabel(noInvoiceText);
            none->setObjectName(QStringLiteral("noPendingInvoice"));
            m_pendingContent = none;
        } else {
            QFrame* frame = card(nullptr);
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
            m_pendingContent = frame;
        }
        m_pendingBlock->addWidget(m_pendingContent);
        _applySizes();
    }
    if (!m_pendingRow || !pending)
        return;
    m_pendingRow->setRemaining(pending->newRemainingAmount);
    m_pendingRow->setStatus(m_payment.pendingStatus());
    m_pendingRow->setMessage(m_payment.pendingMessage());
    m_pendingRow->input()->setEnabled(m_payment.paymentTypeAmountSet());
}

void InvoicesToImpactList::_buildUnpaidRows() {
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater(); // one of its inputs may be running a handler
    m_rows.clear();
    m_shownIds.clear();
    auto* holder = new QWidget;
    auto* rowsLayout = new QVBoxLayout(holder);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    const auto& invoices = m_payment.unpaidInvoices();
    for (std::size_t i = 0; i < invoices.size(); ++i) {
        const Invoice& invoice = invoices[i];
        auto* row = new DetailledPaymentInvoiceRow(
            {invoice.number, invoice.date, alreadyPaid(invoice), invoice.totalWithTax + QStringLiteral(" €")},
            holder);
        row->setObjectName(QStringLiteral("invoiceRow%1").arg(i));
        if (i % 2 == 0) {
            row->setAttribute(Qt::WA_StyledBackground);
            row->setStyleSheet(QStringLiteral("DetailledPaymentInvoiceRow { background: #eeeeee; }"));
        }
        if (const auto* input = m_payment.invoiceInput(invoice.id))
            bindText(*input->buffer, *row->input());
        const int index = int(i);
        onUserEdit(*row->input(), [this, index](const QString& text) { _onInvoiceEdited(index, text); });
        connect(row->input(), &QLineEdit::returnPressed, this, [this, index] { _onInvoiceEnter(index); });
        rowsLayout->addWidget(row);
        m_rows.push_back(row);
        m_shownIds.push_back(invoice.id);
    }
    rowsLayout->addStretch(1);
    m_scroll->setWidget(holder);
    m_noUnpaid->setVisible(invoices.empty());
    m_unpaidCard->setVisible(!invoices.empty());
    _applySizes();
    // New rows take new handles.
    m_focus.createInvoiceLineFocus(0);
    _registerLineFocus();
}

void InvoicesToImpactList::_registerLineFocus() {
    if (m_rows.empty() || m_focus.invoiceLineFocus().size() == m_rows.size())
        return;
    const std::vector<FocusHandle*> handles = m_focus.createInvoiceLineFocus(int(m_rows.size()));
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        bindFocus(*handles[i], *m_rows[i]->input());
}

namespace {

// What an amount input of the section acts on: the unpaid invoice's or the pending invoice's.
struct AmountTarget {
    TextBuffer& buffer;
    std::function<void(PaymentStatus)> setStatus;
    std::function<void(const QString& amount)> cap;
    std::function<void(const QString& message)> setMessage;
    std::function<void(const QString& amount)> submit;
};

// A change typed in the input: an empty text counts as "0.00"; a readable amount is capped.
void amountEdited(const QString& text, const AmountTarget& target) {
    const QString amount = text.isEmpty() ? QStringLiteral("0.00") : text;
    if (!readable(amount)) {
        target.setStatus(PaymentStatus::error);
    } else {
        target.setStatus(PaymentStatus::waiting);
        try {
            target.cap(amount);
        } catch (const AppError&) {
            // What is left to dispatch cannot be read: the amount stays as typed.
        }
    }
    target.setMessage(readable(target.buffer.text()) ? QString() : DetailledPaymentController::invalidValueMessage);
}

// Enter in the input: a readable amount is confirmed and the focus moves on.
void amountEntered(QWidget* screen, const AmountTarget& target, DetailledPaymentFocusController& focus) {
    const QString amount = target.buffer.text();
    if (!readable(amount)) {
        SnackBarService::showError(screen, DetailledPaymentController::invalidValueMessage);
        return;
    }
    try {
        target.submit(amount);
        target.setStatus(PaymentStatus::ok);
        focus.nextFocus();
    } catch (const AppError& error) {
        SnackBarService::showError(screen, error);
    }
}

std::optional<AmountTarget> invoiceTarget(DetailledPaymentController& payment, int row) {
    if (row >= int(payment.unpaidInvoices().size()))
        return std::nullopt;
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
            payment.handleValueInvoicePending(amount, buffer, *payment.invoicePending());
        },
        [&payment](const QString& message) { payment.setPendingMessage(message); },
        [&payment](const QString& amount) { payment.submitPaymentToInvoicePending(amount); },
    };
}

} // namespace

void InvoicesToImpactList::_onInvoiceEdited(int row, const QString& text) {
    if (const auto target = invoiceTarget(m_payment, row))
        amountEdited(text, *target);
}

void InvoicesToImpactList::_onInvoiceEnter(int row) {
    if (const auto target = invoiceTarget(m_payment, row))
        amountEntered(this, *target, m_focus);
}

void InvoicesToImpactList::_onPendingEdited(const QString& text) {
    if (const auto target = pendingTarget(m_payment))
        amountEdited(text, *target);
}

void InvoicesToImpactList::_onPendingEnter() {
    if (const auto target = pendingTarget(m_payment))
        amountEntered(this, *target, m_focus);
}
