#pragma once

#include "models/invoice.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Envoi de la facture <number>": the address to send the invoice to ("Destinataire", filled
// with the client's e-mail) and "Annuler" / "Envoyer". "Envoyer" checks the address's form, then
// sends with a progress indicator, everything else held still; the dialog closes accepted once
// the mail server took the message. A failure is shown in the dialog ("Envoi impossible : ..."),
// which stays open with what was typed. Without a way to send (no mail server configured),
// "Envoyer" is disabled and its tooltip says what to configure. Enter in the input does nothing.
class EmailDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString recipientLabel = QStringLiteral("Destinataire");
    static inline const QString invalidAddressText = QStringLiteral("Adresse e-mail invalide");
    static inline const QString failurePrefix = QStringLiteral("Envoi impossible : ");

    // Sends the invoice to `recipient`, then calls exactly one of `sent` and `failed` (with the
    // reason, in French), unless `context` is destroyed first.
    using Send = std::function<void(QObject* context, const QString& recipient, std::function<void()> sent,
                                    std::function<void(const QString& reason)> failed)>;

    static QString titleFor(const Invoice& invoice);

    // `send` empty: sending is not possible, `unavailableReason` says why.
    EmailDialog(const Invoice& invoice, const QString& recipient, Send send, const QString& unavailableReason,
                QWidget* screen);

    QLineEdit* recipientInput() const { return m_recipient; }
    QLabel* validationMessage() const { return m_validation; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progress() const { return m_progress; }
    bool sending() const { return m_sending; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _send();
    void _setSending(bool sending);

    Send m_sendOperation;
    QLineEdit* m_recipient;
    QLabel* m_validation;
    QPushButton* m_cancel;
    QPushButton* m_send;
    QProgressBar* m_progress;
    bool m_sending = false;
};
