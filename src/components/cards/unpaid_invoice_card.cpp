/*
 * Shows the state of a query as one replaceable content widget. The constructor subscribes before
 * it refreshes the query, and each change then runs `_draw`, which picks the content for the
 * state; with an answer, `_showInvoices` chooses between the empty, single and several forms.
 * Every path ends in `_showContent`, which swaps the old widget for the new one and shows or hides
 * the card. `m_pastDue` is shared by the building steps and `paintEvent`, so it has to be settled
 * before the content is built.
 */
#include "components/cards/unpaid_invoice_card.h"

#include "components/cards/card_parts.h"
#include "components/cards/single_unpaid_invoice.h"
#include "controllers/client_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_services/invoice_dialogs_service.h"
#include "gui/screen_services/snack_bar_service.h"
#include "services/unpaid_invoices_query.h"
#include "services/unpaid_invoices_summary.h"
#include "ui_kit/theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor waitingBackground(0xEE, 0xEE, 0xEE);

} // namespace

UnpaidInvoiceCard::UnpaidInvoiceCard(ControllerRegistry& registry, QWidget* parent)
    : QFrame(parent), m_registry(registry), m_query(registry.get<UnpaidInvoicesQuery>()),
      m_layout(new QVBoxLayout(this)), m_fade(new QGraphicsOpacityEffect(this)) {
    setObjectName(QStringLiteral("unpaidInvoiceCard"));
    CardParts::setSideCardMargins(*m_layout);
    // The opacity is set once here; afterwards only the effect's enabled flag is switched, by
    // `_showContent`.
    m_fade->setOpacity(0.5);
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
    connect(&m_query, &Observable::changed, this, &UnpaidInvoiceCard::_draw);
    // The error is copied because the signal's reference may not last until the timer fires. The
    // card is the timer's context, so nothing is shown if it is destroyed first.
    connect(&m_query, &UnpaidInvoicesQuery::failed, this, [this](const AppError& error) {
        // Once the side column has been drawn without the card.
        QTimer::singleShot(0, this, [this, error] { SnackBarService::showError(this, error); });
    });
    // Each card built asks afresh.
    m_query.refresh();
}

// No client and a failed query look the same here, a hidden card; the failure's message travels by
// the `failed` signal instead.
void UnpaidInvoiceCard::_draw() {
    switch (m_query.state()) {
    case UnpaidInvoicesQuery::State::NoClient:
    case UnpaidInvoicesQuery::State::Failed:
        _showContent(Shape::Hidden, nullptr);
        return;
    case UnpaidInvoicesQuery::State::Waiting: {
        auto* progress = new QProgressBar;
        // An empty range, 0 to 0, makes QProgressBar show a busy indicator rather than a
        // percentage.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setMaximumHeight(6);
        _showContent(Shape::Loading, progress);
        return;
    }
    case UnpaidInvoicesQuery::State::Answered:
        _showInvoices();
        return;
    }
}

void UnpaidInvoiceCard::_showInvoices() {
    const std::vector<Invoice>& shown = invoices();
    if (shown.empty()) {
        auto* none = new QLabel(noInvoiceText);
        none->setAlignment(Qt::AlignCenter);
        _showContent(Shape::Empty, none);
        return;
    }
    // Set before `_single` and `_several`, which both read it. One past-due invoice among four is
    // enough: the count is 1, so the flag is true.
    m_pastDue = UnpaidInvoicesSummary::count(shown).pastDue > 0;
    const bool single = shown.size() == 1;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // Both builders return a widget without a parent; adding it to the column makes `content` its
    // owner.
    column->addWidget(single ? _single(shown.front()) : _several());
    column->addWidget(CardParts::separator(content));
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(totalLabelText, content));
    total->addStretch(1);
    const std::optional<Client>& client = m_registry.get<ClientController>().client();
    // Without a client the amount is empty and only the " €" remains.
    auto* balance = new QLabel((client ? client->balance : QString()) + QStringLiteral(" €"), content);
    balance->setObjectName(QStringLiteral("balance"));
    Theme::setText(*balance, Theme::bodyTextPixelSize, true);
    total->addWidget(balance);
    column->addLayout(total);
    _showContent(single ? Shape::Single : Shape::Several, content);
}

// The callbacks hold their own copy of the invoice, so a click does not depend on the list staying
// unchanged. The card is held through a QPointer, which turns null if it is destroyed, while the
// dialogs service and the client controller are held by reference and must outlive the panel.
QWidget* UnpaidInvoiceCard::_single(const Invoice& invoice) {
    InvoiceDialogsService& dialogs = m_registry.get<InvoiceDialogsService>();
    ClientController& clients = m_registry.get<ClientController>();
    QPointer<UnpaidInvoiceCard> card(this);
    return new SingleUnpaidInvoice(
        invoice, m_pastDue,
        {.showPdf = [&dialogs, card, invoice] { dialogs.showInvoicePdf(card, invoice); },
         .showEmail = [&dialogs, card, invoice] { dialogs.showEmailDialog(card, invoice); },
         .pay =
             [&dialogs, &clients, card, invoice] {
                 // Set first, so that the controller already holds this invoice when the dialog
                 // opens.
                 clients.setInvoiceToPay(invoice);
                 dialogs.showPaymentInvoiceDialog(card, invoice);
             }});
}

// The waiting line is shown even for a count of 0, the past-due line only above 0. With 3 waiting
// and 2 past due, the texts are "3 factures en attente de règlement" and "2 factures non réglées",
// and the button takes the error colour.
QWidget* UnpaidInvoiceCard::_several() {
    const UnpaidInvoicesSummary::Counts counts = UnpaidInvoicesSummary::count(invoices());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* waiting = new QLabel(QString::number(counts.waiting) + waitingSuffix, content);
    waiting->setObjectName(QStringLiteral("waitingCount"));
    // The counts' texts are longer than the side column is wide on a small screen.
    waiting->setWordWrap(true);
    column->addWidget(waiting);
    if (counts.pastDue > 0) {
        auto* pastDue = new QLabel(QString::number(counts.pastDue) + pastDueSuffix, content);
        pastDue->setObjectName(QStringLiteral("pastDueCount"));
        pastDue->setWordWrap(true);
        column->addWidget(pastDue);
    }
    auto* detail = new QPushButton(detailText, content);
    detail->setObjectName(QStringLiteral("detailButton"));
    detail->setAutoDefault(false);
    Theme::setButtonColor(*detail, m_pastDue ? Theme::error() : Theme::success());
    // The list is read at the click, not when the button is built.
    connect(detail, &QPushButton::clicked, this, [this] {
        m_registry.get<InvoiceDialogsService>().showUnpaidInvoicesDialog(this, invoices());
    });
    column->addWidget(detail);
    return content;
}

// Takes over `content`, which arrives without a parent, or null to show nothing. The old widget is
// hidden at once, which frees its place in the layout, though it is deleted only when control
// returns to the event loop.
void UnpaidInvoiceCard::_showContent(Shape shape, QWidget* content) {
    if (m_content) {
        // Later: the old content may be the sender of the click that led here.
        m_content->hide();
        m_content->deleteLater();
    }
    m_shape = shape;
    m_content = content;
    // Clears the flag left by earlier invoices, so a loading or empty card is not painted red; for
    // the two invoice shapes the caller has just set it.
    if (shape != Shape::Single && shape != Shape::Several)
        m_pastDue = false;
    // The effect covers the whole card, background and children alike, so it must be off for every
    // other shape.
    m_fade->setEnabled(shape == Shape::Empty);
    update();
    if (content) {
        content->setParent(this);
        m_layout->addWidget(content);
        // Changing a widget's parent hides it, so it has to be shown explicitly.
        content->show();
    }
    setVisible(shape != Shape::Hidden);
}

void UnpaidInvoiceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_pastDue) {
        painter.setPen(QPen(Theme::error(), 1));
        painter.setBrush(pastDueBackground);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(waitingBackground);
    }
    // The pen is centred on the outline, so half a pixel is taken off each side to keep it whole:
    // on a card 200 wide the outline runs from 0.5 to 199.5 and its stroke covers exactly 0 to
    // 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
