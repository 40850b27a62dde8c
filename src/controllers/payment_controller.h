#pragma once

#include "api/submission_key.h"
#include "core/observable.h"
#include "core/text_buffer.h"
#include "models/payment.h"
#include "models/payment_type.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The payment types fetched when the immediate payment dialog opens. Types are compared by
// identity: the rows, the amount buffers and the types in use all point to the records of that
// one list.
using PaymentTypePtr = std::shared_ptr<const PaymentType>;

// The state of the immediate payment dialog: the amount typed for each payment type, the types
// put in use (in order of first use), the payment the server confirmed and the client's balance
// offered for the payment. Lives as long as the program; AppController.resetInvoice empties it.
class PaymentController : public Observable {
    Q_OBJECT
public:
    PaymentController();

    const std::vector<PaymentTypePtr>& usedPaymentTypes() const { return m_usedPaymentTypes; }
    bool isUsed(const PaymentType* type) const;

    // One new, empty amount buffer per type, in the list's order, replacing the previous ones;
    // no type is in use afterwards.
    void setPaymentTypes(const std::vector<PaymentTypePtr>& types);
    // The amount buffer of `type`; null for a type of an earlier list.
    TextBuffer* amountBuffer(const PaymentType* type) const;

    // Puts `type` in use (once) when `amount` is a number; anything else changes nothing and
    // tells no one.
    void addPaymentTypeToUsed(const QString& amount, const PaymentTypePtr& type);
    // Takes `type` out of use and empties its amount.
    void removePaymentType(const PaymentType* type);
    // False as soon as a type in use holds an amount that is empty, not a number, or not above 0.
    bool amountsValid() const;

    const std::optional<Payment>& paymentConfirmation() const { return m_paymentConfirmation; }
    void setPaymentConfirmation(Payment payment);

    // The payment being taken, and the later payment of a pending invoice: a retry after a lost
    // answer is the same action for the server. A new invoice starts new ones.
    SubmissionKey paymentKey;
    SubmissionKey delayedPaymentKey;

    // True from the moment a payment is sent until its answer: nothing else may be sent meanwhile.
    bool paymentInFlight() const { return m_paymentInFlight; }
    void setPaymentInFlight(bool inFlight);

    // The client's balance ("Utiliser solde ? ").
    bool useSolde() const { return m_useSolde; }
    double solde() const { return m_solde; }
    double soldeLeft() const { return m_soldeLeft; }
    TextBuffer soldeBuffer{QStringLiteral("0.0")}; // the amount of balance to use
    void updateCheckbox(bool useSolde);
    // Uses as much of `balance` as `amountDue` takes; the rest stays in soldeLeft.
    void addSolde(double balance, double amountDue);
    void removeSolde();
    // Shows the client's balance, unused, when the dialog opens.
    void setSoldeLeft(double soldeLeft);

    void reset();

private:
    std::vector<PaymentTypePtr> m_usedPaymentTypes;
    std::vector<std::pair<PaymentTypePtr, std::unique_ptr<TextBuffer>>> m_amountBuffers;
    std::optional<Payment> m_paymentConfirmation;
    bool m_paymentInFlight = false;
    bool m_useSolde = false;
    double m_solde = 0;
    double m_soldeLeft = 0;
};
