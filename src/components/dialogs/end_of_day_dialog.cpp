#include "components/dialogs/end_of_day_dialog.h"

#include "ui_kit/modal_dialog.h"
#include "ui_kit/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double contentShare = 0.7;

QPushButton* textButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    Theme::setLook(*button, Theme::Look::TextButton);
    // Enter in a dialog must not press a button the cashier did not choose.
    button->setAutoDefault(false);
    return button;
}

} // namespace

const std::array<EndOfDayDocumentInfo, 9>& endOfDayDocuments() {
    using enum EndOfDayDocument;
    static const std::array<EndOfDayDocumentInfo, 9> documents{{
        {SalesJournal, QStringLiteral("Journal des ventes"), false},
        {PaymentJournal, QStringLiteral("Journal des règlements"), false},
        {DailyCredit, QStringLiteral("Etat des credits du jour"), false},
        {BankPaymentDeposit, QStringLiteral("Remise en banque des règlements"), false},
        {BankPaymentTickets, QStringLiteral("Bordereau de remise en banque"), false},
        {EditCashRegisterSheet, QStringLiteral("Saisie de la feuille de caisse"), true},
        {CashDeposit, QStringLiteral("Remise des espèces"), false},
        {CashDepositTicket, QStringLiteral("Bordereau de remise des espèces"), false},
        {Credit, QStringLiteral("Etat des credits"), false},
    }};
    return documents;
}

const EndOfDayDocumentInfo& endOfDayDocumentInfo(EndOfDayDocument document) {
    const auto& documents = endOfDayDocuments();
    return *std::find_if(documents.begin(), documents.end(),
                         [document](const EndOfDayDocumentInfo& info) { return info.document == document; });
}

EndOfDayDialog::EndOfDayDialog(EndOfDayDocument document, QWidget* screen)
    : QDialog(screen), m_info(endOfDayDocumentInfo(document)) {
    setObjectName(QStringLiteral("endOfDayDialog"));
    QLabel* title = ModalDialog::title(*this, m_info.title);

    auto* content = new QFrame(this);
    content->setObjectName(QStringLiteral("endOfDayContent"));
    Theme::setBackground(*content, QColor(0xFF, 0xF3, 0xE0));
    content->setFixedSize(ModalDialog::shareOfWindow(screen, contentShare, contentShare));

    m_cancelButton = textButton(QStringLiteral("Annuler"), this);
    m_saveButton = textButton(QStringLiteral("Enregistrer"), this);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    if (m_info.saveCloses)
        connect(m_saveButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);

    auto* column = new QVBoxLayout(this);
    column->addWidget(title);
    column->addWidget(content);
    column->addLayout(buttons);
}
