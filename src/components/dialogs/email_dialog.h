#pragma once

#include "models/invoice.h"

#include <QDialog>

class InvoiceMailing;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Envoi de la facture <number>": the address to send the invoice to ("Destinataire", filled
// with the client's e-mail) and "Annuler" / "Envoyer". "Envoyer" checks the address's form, then
// hands it to the mailing (InvoiceMailing), drawn with a progress indicator while the message is
// on its way, everything else held still; the dialog closes accepted once the mail server took
// the message. A failure is shown in the dialog ("Envoi impossible : ..."), which stays open
// with what was typed. Without a mail server configured, "Envoyer" is disabled and its tooltip
// says what to configure. Enter in the input does nothing.
class EmailDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString recipientLabel = QStringLiteral("Destinataire");
    static inline const QString invalidAddressText = QStringLiteral("Adresse e-mail invalide");
    static inline const QString failurePrefix = QStringLiteral("Envoi impossible : ");

    static QString titleFor(const Invoice& invoice);

    // Takes `mailing` over.
    EmailDialog(InvoiceMailing* mailing, QWidget* screen);

    InvoiceMailing& mailing() const { return *m_mailing; }

    QLineEdit* recipientInput() const { return m_recipient; }
    QLabel* validationMessage() const { return m_validation; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progress() const { return m_progress; }
    bool sending() const;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _send();
    // Draws whether the message is on its way.
    void _drawSending();

    InvoiceMailing* m_mailing;
    QLineEdit* m_recipient;
    QLabel* m_validation;
    QPushButton* m_cancel;
    QPushButton* m_send;
    QProgressBar* m_progress;
};
