/*
 * Builds the list of invoices with the sum under it, and turns a click on a row into a stored
 * choice. The sum is worked out first, then the list takes the invoices over and reports clicks by
 * action and row. The dialog keeps its own copy of the chosen invoice and closes accepted; when it
 * closes rejected, the choice stays empty.
 */
#include "components/dialogs/unpaid_invoices_dialog.h"

#include "core/number_text.h"
#include "services/unpaid_invoices_summary.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

UnpaidInvoicesDialog::UnpaidInvoicesDialog(std::vector<Invoice> invoices, QWidget* screen) : QDialog(screen) {
    setObjectName(QStringLiteral("unpaidInvoicesDialog"));
    setWindowTitle(titleText);
    auto* title = new QLabel(titleText, this);
    Theme::setText(*title, Theme::titlePixelSize, true);

    // The list and its sum take 40 % of the window's width and 60 % of its height; the title and
    // the button come around them.
    m_content = new QWidget(this);
    m_content->setFixedSize(ModalDialog::shareOfWindow(screen, 0.4, 0.6));
    // Must come before the next line, which moves the invoices away and leaves nothing reliable to
    // add up.
    const UnpaidInvoicesSummary::Total sum = UnpaidInvoicesSummary::totalWithTax(invoices);
    m_list = new UnpaidInvoicesList(std::move(invoices), screen, m_content);
    connect(m_list, &UnpaidInvoicesList::chosen, this, [this](UnpaidInvoicesList::Action action, int row) {
        // Stored before accept(), so code that reacts to the closing already finds the choice.
        m_choice = Choice{action, m_list->invoice(row)};
        accept();
    });
    m_total = new QLabel(m_content);
    m_total->setObjectName(QStringLiteral("total"));
    // Rich text makes the sum alone bold; both parts are escaped so that none of their characters
    // is read as markup.
    m_total->setTextFormat(Qt::RichText);
    m_total->setText(totalLabel.toHtmlEscaped() + QStringLiteral("<b>") + totalText(sum).toHtmlEscaped() +
                     QStringLiteral("</b>"));
    m_total->setAlignment(Qt::AlignRight);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_list);
    content->addWidget(m_total);
    if (sum.leftOut > 0) {
        auto* note = new QLabel(leftOutText(sum.leftOut), m_content);
        note->setObjectName(QStringLiteral("leftOutNote"));
        note->setAlignment(Qt::AlignRight);
        Theme::markAsError(*note);
        content->addWidget(note);
    }
    content->addStretch(1);

    m_cancel = new QPushButton(cancelText, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_content);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
}

// 1 gives the singular text, 3 gives "* sans 3 factures ...". The constructor asks for it only
// above zero.
QString UnpaidInvoicesDialog::leftOutText(int leftOut) {
    return leftOut == 1 ? QStringLiteral("* sans 1 facture dont le total n'est pas un nombre")
                        : QStringLiteral("* sans %1 factures dont le total n'est pas un nombre").arg(leftOut);
}

// The trailing star refers to the note that starts with the same star; both depend on leftOut
// being above zero.
QString UnpaidInvoicesDialog::totalText(const UnpaidInvoicesSummary::Total& total) {
    return NumberText::twoDecimals(total.sum) + QStringLiteral(" €") + (total.leftOut > 0 ? QStringLiteral(" *") : QString());
}

// Keys other than F1 to F12 go on to QDialog, which rejects on Escape.
void UnpaidInvoicesDialog::keyPressEvent(QKeyEvent* event) {
    // The main window's commands must not run under the list.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
