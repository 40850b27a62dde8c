#include "components/dialogs/email_dialog.h"

#include "gui/services/snackbar_service.h"
#include "services/mail_address.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QString EmailDialog::titleFor(const Invoice& invoice) { return QStringLiteral("Envoi de la facture ") + invoice.number; }

EmailDialog::EmailDialog(const Invoice& invoice, const QString& recipient, Send send, const QString& unavailableReason,
                         QWidget* screen)
    : QDialog(screen), m_sendOperation(std::move(send)) {
    setObjectName(QStringLiteral("emailDialog"));
    setWindowTitle(titleFor(invoice));
    new SnackBar(this);
    auto* title = new QLabel(titleFor(invoice), this);
    Theme::setText(*title, Theme::titlePixelSize, true);

    auto* label = new QLabel(recipientLabel, this);
    m_recipient = new QLineEdit(recipient, this);
    m_recipient->setObjectName(QStringLiteral("recipientInput"));
    label->setBuddy(m_recipient);
    m_validation = new QLabel(this);
    m_validation->setObjectName(QStringLiteral("validationMessage"));
    Theme::markAsError(*m_validation);
    m_validation->hide();
    connect(m_recipient, &QLineEdit::textEdited, m_validation, &QLabel::hide);

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    m_progress->hide();

    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_send = new QPushButton(QStringLiteral("Envoyer"), this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    for (QPushButton* button : {m_cancel, m_send})
        button->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &EmailDialog::reject);
    connect(m_send, &QPushButton::clicked, this, &EmailDialog::_send);
    if (!m_sendOperation) {
        m_send->setEnabled(false);
        m_send->setToolTip(unavailableReason);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_send);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(label);
    layout->addWidget(m_recipient);
    layout->addWidget(m_validation);
    layout->addWidget(m_progress);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(ModalDialog::shareOfWindow(screen, 0.4, 0.3));
    m_recipient->setFocus();
}

void EmailDialog::_send() {
    if (m_sending || !m_sendOperation)
        return;
    const QString recipient = m_recipient->text().trimmed();
    if (!MailAddress::isValid(recipient)) {
        m_validation->setText(invalidAddressText);
        m_validation->show();
        return;
    }
    _setSending(true);
    QPointer<EmailDialog> dialog(this);
    m_sendOperation(
        this, recipient,
        [dialog] {
            if (!dialog)
                return;
            dialog->_setSending(false);
            dialog->accept();
        },
        [dialog](const QString& reason) {
            if (!dialog)
                return;
            dialog->_setSending(false);
            SnackBarService::showError(dialog, failurePrefix + reason);
        });
}

void EmailDialog::_setSending(bool sending) {
    m_sending = sending;
    m_progress->setVisible(sending);
    m_recipient->setEnabled(!sending);
    m_send->setEnabled(!sending);
    m_cancel->setEnabled(!sending);
}

void EmailDialog::reject() {
    // Held open while the message is on its way: its outcome is shown here.
    if (!m_sending)
        QDialog::reject();
}

void EmailDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (key >= Qt::Key_F1 && key <= Qt::Key_F12)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
