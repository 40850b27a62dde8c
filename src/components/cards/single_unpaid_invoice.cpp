/*
 * Builds the whole panel for one invoice in the constructor: labels from the invoice's texts, then
 * three buttons, then the column that stacks them. Only the buttons are kept as members, so the
 * panel does not follow later changes to the invoice; showing other values takes a new panel.
 * Clicks are handed to the callbacks the caller supplied, and the panel itself opens nothing.
 */
#include "components/cards/single_unpaid_invoice.h"

#include "components/buttons/invoice_icons.h"
#include "components/cards/card_parts.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Used both to draw the icons and as the buttons' icon size, so an icon is shown at the size it
// was drawn for.
constexpr int stateIconSize = 22;
constexpr int iconButtonWidth = 48;
constexpr int invoiceRowSpacing = 2;
} // namespace

// `invoice` is read only during construction and need not outlive it. `pastDue` is the caller's
// decision and changes nothing here but the heading. All three actions must be set: calling an
// empty std::function throws at the click.
SingleUnpaidInvoice::SingleUnpaidInvoice(const Invoice& invoice, bool pastDue, Actions actions, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("singleUnpaidInvoice"));
    auto* heading = new QLabel(pastDue ? pastDueHeading : waitingHeading, this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setWordWrap(true);
    Theme::setText(*heading, Theme::bodyTextPixelSize, true);

    auto* numberAndDate = new QLabel(invoice.number + QStringLiteral(" - ") + invoice.date, this);
    auto* dueDate = CardParts::labelAndBoldValue(QStringLiteral("Echéance : "), invoice.dueDate, this);
    dueDate->setObjectName(QStringLiteral("dueDate"));
    // The due date under the number rather than beside it, and each wraps: the side column is
    // narrow on a small screen.
    numberAndDate->setWordWrap(true);
    dueDate->setAlignment(Qt::AlignRight);
    dueDate->setWordWrap(true);

    // The amounts are joined as the texts they are, without rounding or reformatting: "120.00"
    // becomes "Total : 120.00 €".
    auto* total = new QLabel(QStringLiteral("Total : ") + invoice.totalWithTax + QStringLiteral(" €"), this);
    total->setObjectName(QStringLiteral("total"));
    total->setAlignment(Qt::AlignRight);
    auto* remaining =
        CardParts::labelAndBoldValue(QStringLiteral("Reste du : "), invoice.remainingAmount + QStringLiteral(" €"), this);
    remaining->setObjectName(QStringLiteral("remaining"));
    remaining->setAlignment(Qt::AlignRight);

    m_pdf = new QPushButton(InvoiceIcons::pdf(Theme::onPrimary(), stateIconSize), QString(), this);
    m_pdf->setObjectName(QStringLiteral("pdfButton"));
    m_pdf->setToolTip(QStringLiteral("Voir la facture"));
    // The icon buttons' names, read out by assistive technology (their tooltips describe them).
    m_pdf->setAccessibleName(QStringLiteral("PDF"));
    m_email = new QPushButton(InvoiceIcons::email(Theme::onPrimary(), stateIconSize), QString(), this);
    m_email->setObjectName(QStringLiteral("emailButton"));
    m_email->setToolTip(QStringLiteral("Envoyer la facture par e-mail"));
    m_email->setAccessibleName(QStringLiteral("E-mail"));
    m_pay = new QPushButton(payText, this);
    m_pay->setObjectName(QStringLiteral("payButton"));
    // Inside a QDialog push buttons are auto-default, and Enter could then press one of these;
    // turning that off leaves them to an explicit click or key press.
    for (QPushButton* button : {m_pdf, m_email, m_pay}) {
        button->setAutoDefault(false);
        button->setIconSize(QSize(stateIconSize, stateIconSize));
    }
    // Each connection keeps its own copy of its callback, since `actions` is gone once the
    // constructor returns. With `this` as context, the connections end with the panel.
    connect(m_pdf, &QPushButton::clicked, this, [run = actions.showPdf] { run(); });
    connect(m_email, &QPushButton::clicked, this, [run = actions.showEmail] { run(); });
    connect(m_pay, &QPushButton::clicked, this, [run = actions.pay] { run(); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* iconButton : {m_pdf, m_email}) {
        // Narrower than the theme's padding makes them, so the row fits a narrow side column.
        iconButton->setFixedWidth(iconButtonWidth);
        buttons->addWidget(iconButton);
    }
    // The stretch gives this button all the width the two fixed ones leave.
    buttons->addWidget(m_pay, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Close rows, so the price panel under the card still fits a 768-pixel-high screen.
    layout->setSpacing(invoiceRowSpacing);
    layout->addWidget(heading);
    layout->addWidget(CardParts::separator(this));
    layout->addWidget(numberAndDate);
    layout->addWidget(dueDate);
    layout->addWidget(total);
    layout->addWidget(remaining);
    layout->addLayout(buttons);
}
