#pragma once

#include "models/invoice.h"

#include <QFrame>

#include <functional>

class QPushButton;

// One unpaid invoice in full inside the unpaid invoices card: its heading (past due or not),
// number and date, due date, total and remaining amount, and three red buttons: its PDF, its
// e-mail and "Régler".
class SingleUnpaidInvoice final : public QFrame {
    Q_OBJECT
public:
    static inline const QString pastDueHeading = QStringLiteral("Facture non réglé");
    static inline const QString waitingHeading = QStringLiteral("Facture en attente de règlement");
    static inline const QString payText = QStringLiteral("Régler");

    struct Actions {
        std::function<void()> showPdf;
        std::function<void()> showEmail;
        std::function<void()> pay;
    };

    SingleUnpaidInvoice(const Invoice& invoice, bool pastDue, Actions actions, QWidget* parent = nullptr);

    QPushButton* pdfButton() const { return m_pdf; }
    QPushButton* payButton() const { return m_pay; }

private:
    QPushButton* m_pdf;
    QPushButton* m_email;
    QPushButton* m_pay;
};
