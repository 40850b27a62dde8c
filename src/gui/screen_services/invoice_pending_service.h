#pragma once

#include "models/invoice_pending.h"
#include "services/pending_invoice_save.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ControllerRegistry;

// The screen's side of saving the invoice being entered (F9, and F12 before the payment
// choice): checks that a client is chosen, asks PendingInvoiceSave to save, shows its messages
// over the screen the save was asked from and, after F12, opens the payment choice for the
// pending invoice saved.
class InvoicePendingService final : public QObject {
    Q_OBJECT
public:
    // Opens the payment choice for the pending invoice just saved.
    using PaymentChoice = std::function<void(QWidget* context, const InvoicePending& pending)>;

    static inline const QString& noClientErrorText = PendingInvoiceSave::noClientErrorText;
    static inline const QString& noArticleErrorText = PendingInvoiceSave::noArticleErrorText;
    static inline const QString& createdText = PendingInvoiceSave::createdText;
    static inline const QString& updatedText = PendingInvoiceSave::updatedText;
    static inline const QString& changesNotSavedText = PendingInvoiceSave::changesNotSavedText;

    explicit InvoicePendingService(ControllerRegistry& registry);

    void setPaymentChoice(PaymentChoice paymentChoice) { m_paymentChoice = std::move(paymentChoice); }
    bool isSaving() const { return m_save.isSaving(); }

    // Saves, then opens the payment choice when `showPayment` is true. Every failure is shown
    // as an error message over `context`; the invoice entry itself never changes.
    void updateInvoicePendingAndShowPayment(QWidget* context, bool showPayment = false);

private:
    ControllerRegistry& m_registry;
    PendingInvoiceSave& m_save;
    PaymentChoice m_paymentChoice;
    // The screen of the save on its way.
    QPointer<QWidget> m_screen;
};
