/*
 * Collects a recipient address and drives an InvoiceMailing with it. _send() checks the address
 * and passes it on; from then on the mailing's signals lead: changed redraws the controls, sent
 * closes the dialog as accepted, and failed shows the reason and leaves the dialog open with the
 * typed address. Whether a message is on its way is asked of the mailing each time, and closing is
 * refused while it is.
 */
#include "components/dialogs/email_dialog.h"

#include "gui/screen_services/snack_bar_service.h"
#include "services/invoice_mailing.h"
#include "services/mail_address.h"
#include "services/smtp_settings.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QString EmailDialog::titleFor(const Invoice& invoice) { return QStringLiteral("Envoi de la facture ") + invoice.number; }

EmailDialog::EmailDialog(InvoiceMailing* mailing, QWidget* screen) : QDialog(screen), m_mailing(mailing) {
    // The dialog becomes the mailing's parent, so the mailing is destroyed with it and must not be
    // deleted elsewhere.
    m_mailing->setParent(this);
    const Invoice& invoice = m_mailing->invoice();
    setObjectName(QStringLiteral("emailDialog"));
    setWindowTitle(titleFor(invoice));
    new SnackBar(this);
    auto* title = new QLabel(titleFor(invoice), this);
    Theme::setText(*title, Theme::titlePixelSize, true);

    auto* label = new QLabel(recipientLabel, this);
    m_recipient = new QLineEdit(m_mailing->clientEmail(), this);
    m_recipient->setObjectName(QStringLiteral("recipientInput"));
    label->setBuddy(m_recipient);
    m_validation = new QLabel(this);
    m_validation->setObjectName(QStringLiteral("validationMessage"));
    Theme::markAsError(*m_validation);
    m_validation->hide();
    // textEdited fires for the user's typing only, not for setText(), so the message goes away at
    // the first correction.
    connect(m_recipient, &QLineEdit::textEdited, m_validation, &QLabel::hide);

    m_progress = new QProgressBar(this);
    // A range of 0 to 0 makes the bar a moving busy indicator, as no percentage is known.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    m_progress->hide();

    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_send = new QPushButton(QStringLiteral("Envoyer"), this);
    m_send->setObjectName(QStringLiteral("sendButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the address
    // input would press one of them.
    for (QPushButton* button : {m_cancel, m_send})
        button->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &EmailDialog::reject);
    connect(m_send, &QPushButton::clicked, this, &EmailDialog::_send);
    if (!m_mailing->available()) {
        m_send->setEnabled(false);
        m_send->setToolTip(SmtpSettings::missingText);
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

    connect(m_mailing, &Observable::changed, this, &EmailDialog::_drawSending);
    connect(m_mailing, &InvoiceMailing::sent, this, &EmailDialog::accept);
    connect(m_mailing, &InvoiceMailing::failed, this,
            [this](const QString& reason) { SnackBarService::showError(this, failurePrefix + reason); });
}

bool EmailDialog::sending() const { return m_mailing->sending(); }

void EmailDialog::_send() {
    // A second call during a sending is dropped, so one click too many does not send the invoice
    // twice.
    if (sending() || !m_mailing->available())
        return;
    // Spaces around a pasted address are removed before the check, and the trimmed text is also
    // what gets sent.
    const QString recipient = m_recipient->text().trimmed();
    if (!MailAddress::isValid(recipient)) {
        m_validation->setText(invalidAddressText);
        m_validation->show();
        return;
    }
    m_mailing->send(recipient);
}

// Everything is derived from sending(), so the same code freezes the controls when a sending
// starts and frees them when it ends, for instance after a failure.
void EmailDialog::_drawSending() {
    const bool onItsWay = sending();
    m_progress->setVisible(onItsWay);
    m_recipient->setEnabled(!onItsWay);
    m_send->setEnabled(!onItsWay);
    m_cancel->setEnabled(!onItsWay);
}

void EmailDialog::reject() {
    // Held open while the message is on its way: its outcome is shown here.
    if (!sending())
        QDialog::reject();
}

// Enter and F1 to F12 stop here, before QDialog's own handling. The other keys go on to it, so
// Escape still ends in reject() and its check.
void EmailDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (key >= Qt::Key_F1 && key <= Qt::Key_F12)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
