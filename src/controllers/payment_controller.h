#pragma once

#include "core/money.h"
#include "core/observable.h"
#include "core/text_buffer.h"
#include "models/payment_dto.h"
#include "models/payment_type.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// The payment types fetched when the immediate payment dialog opens. Types are compared by
// identity: the rows, the amount buffers and the types in use all point to the records of that
// one list.
using PaymentTypePtr = std::shared_ptr<const PaymentType>;

// What the cashier has typed in the immediate payment dialog: the amount of each payment type,
// the types in use (in order of first use) and the client's balance offered for the payment.
// A type is in use while its input holds an amount (TypedAmount): typing one puts it in use;
// emptying it, typing a refused text or unticking the type takes it out. Talking to the server
// is ImmediatePaymentFlow's job. Lives as long as the program.
class PaymentController final : public Observable {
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

    // Takes `type` out of use and empties its amount.
    void removePaymentType(const PaymentType* type);
    // Some amount input holds a text that is not an amount.
    bool anyAmountRefused() const;
    // No input holds a refused text and every type in use holds an amount above 0.
    bool amountsValid() const;

    // What `amountDue` leaves for `type` once the other types in use have taken their amounts;
    // never below 0.
    Money leftFor(const PaymentType* type, Money amountDue) const;
    // Gives `type` what is left of `amountDue` for it (two decimals), putting it in use.
    void giveWhatIsLeft(const PaymentTypePtr& type, Money amountDue);
    // Shows the amounts of `payment` again, each in its type's input, in use in the order of
    // its lines; the other inputs are emptied.
    void showAmountsOf(const PaymentDTO& payment);

    // The client's balance ("Utiliser solde ? ").
    bool useSolde() const { return m_useSolde; }
    Money solde() const { return m_solde; }
    Money soldeLeft() const { return m_soldeLeft; }
    TextBuffer soldeBuffer{QStringLiteral("0.0")}; // the amount of balance to use
    void updateCheckbox(bool useSolde);
    // Uses as much of `balance` as `amountDue` takes; the rest stays in soldeLeft.
    void addSolde(Money balance, Money amountDue);
    void removeSolde();
    // Shows the client's balance, unused, when the dialog opens.
    void setSoldeLeft(Money soldeLeft);

    void reset();

private:
    void _followAmount(const PaymentTypePtr& type, const QString& amount);

    std::vector<PaymentTypePtr> m_usedPaymentTypes;
    std::vector<std::pair<PaymentTypePtr, std::unique_ptr<TextBuffer>>> m_amountBuffers;
    bool m_useSolde = false;
    Money m_solde;
    Money m_soldeLeft;
};
