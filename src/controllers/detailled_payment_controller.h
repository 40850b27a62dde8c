#pragma once

#include "api/submission.h"
#include "core/money.h"
#include "core/observable.h"
#include "core/text_buffer.h"
#include "models/invoice.h"
#include "models/invoice_pending.h"
#include "models/payment_dto.h"
#include "models/payment_type.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The state of one amount input of the detailed payment screen: untouched or confirmed with
// Enter, being typed, or unreadable.
enum class PaymentStatus { ok, waiting, error };

// The state of a detailed payment: one sum handed over by the client, split over payment types
// one turn at a time, each turn's amount spread over the client's unpaid invoices and the
// pending invoice being settled. It caps the amounts while they are typed, keeps what is left to
// spread, and builds the PaymentDTO that DetailledPaymentFlow sends. It never calls the server.
//
// Amounts are exact (Money). What is left to dispatch and what is left of the amount given are
// recomputed from the inputs on every edit, whoever makes it, so nothing the cashier typed since
// the last Enter can be overlooked. An amount typed or assigned goes into the payment once, in
// the turn it was typed: between turns every invoice's and the pending invoice's input is
// emptied, and what a turn paid is taken off what the next turns may pay on that document.
//
// Text buffers belong to the controller. The amount given and pending buffers live as long as
// it does; the payment type buffers are replaced when the payment types arrive, the invoice
// buffers are kept per invoice id and only dropped by reset().
class DetailledPaymentController final : public Observable {
    Q_OBJECT
public:
    struct PaymentTypeEntry {
        PaymentType type;
        std::unique_ptr<TextBuffer> buffer;
    };
    // One unpaid invoice's amount input, in the order the invoices were loaded. An entry stays
    // when its invoice leaves unpaidInvoices after a turn.
    struct InvoiceInput {
        qint64 invoiceId = 0;
        std::unique_ptr<TextBuffer> buffer;
        PaymentStatus status = PaymentStatus::ok;
        QString message;
    };
    // What validating the current turn leads to.
    enum class TurnOutcome {
        NotStarted,        // no amount given, or the turn's amount not entered yet: nothing done
        ChoosePaymentType, // the amount given is entered but no payment type is chosen
        Unreadable,        // an amount of the turn cannot be read: nothing done
        LeftToDispatch,    // part of the turn's amount is not spread yet: nothing done
        Overspread,        // the amounts spread exceed the turn's amount: nothing done
        NextPaymentType,   // the turn's lines are added; the amount given is not covered yet
        PaymentReady,      // paymentDTO holds the whole payment, to be sent
    };

    static inline const QString invalidValueMessage = QStringLiteral("Veuillez entrer une valeur valide");

    DetailledPaymentController();
    ~DetailledPaymentController() override;

    TextBuffer amountGivenBuffer;   // "Montant payé"
    TextBuffer pendingAmountBuffer; // the pending invoice's "Versement"

    // The current turn's amount less what is spread over the invoices, two decimals; "0.00"
    // outside a turn. Unreadable inputs count 0 here (and keep the turn from being validated).
    QString valueLeftToDispatch() const { return m_leftToDispatch.twoDecimals(); }
    Money leftToDispatch() const { return m_leftToDispatch; }

    const std::vector<PaymentTypeEntry>& paymentTypeBuffers() const { return m_paymentTypeBuffers; }
    // A new buffer "0.00" per type, in the given order, replaces the previous ones (and what was
    // typed in them). Notifies.
    void setPaymentTypes(const std::vector<PaymentType>& types);
    // The buffer of the first entry whose type has this id; null when there is none.
    TextBuffer* paymentTypeBuffer(qint64 paymentTypeId) const;

    const std::vector<InvoiceInput>& invoiceInputs() const { return m_invoiceInputs; }
    // The input of this invoice id; null when there is none.
    const InvoiceInput* invoiceInput(qint64 invoiceId) const;

    const std::vector<Invoice>& unpaidInvoices() const { return m_unpaidInvoices; }
    // Replaces the unpaid invoices and gives each an input "0.00" with status ok and no message
    // (an input already kept under the same id keeps its place and is set back so). Notifies.
    void setUnpaidInvoices(std::vector<Invoice> invoices);

    // The pending invoice being settled: the one handed to the screen, then the record the
    // screen shows for it. Notifies.
    const std::optional<InvoicePending>& invoicePending() const { return m_invoicePending; }
    void setInvoicePending(std::optional<InvoicePending> invoicePending);

    PaymentStatus pendingStatus() const { return m_pendingStatus; }
    const QString& pendingMessage() const { return m_pendingMessage; }
    // Both notify when the value changes.
    void setInvoiceMessage(qint64 invoiceId, const QString& message);
    void setPendingMessage(const QString& message);

    const std::vector<PaymentType>& usedPaymentTypes() const { return m_usedPaymentTypes; }
    const std::optional<PaymentType>& currentPaymentType() const { return m_currentPaymentType; }
    bool amountGivenSet() const { return m_amountGivenSet; }
    bool paymentTypeAmountSet() const { return m_paymentTypeAmountSet; }
    // The amount given less every payment type's amount; 0 until the amount given is entered.
    Money amountGivenLeft() const;
    const PaymentDTO& paymentDTO() const { return m_paymentDTO; }
    // True once the last turn is in paymentDTO: validating again sends the same body.
    bool paymentReady() const { return m_paymentReady; }
    // Every attempt to send this payment; a body whose answer was lost is sent again before any
    // other. A new invoice starts another submission.
    Submission<PaymentDTO>& submission() { return m_submission; }

    // Starting a turn. setAmountGiven refuses (false, nothing changed) an amount given that is
    // not a positive amount; setPaymentTypeAmountGiven one that is not a positive amount or
    // that no payment type is chosen for.
    bool setAmountGiven();
    void setPaymentType(const PaymentType& type);
    bool setPaymentTypeAmountGiven(const QString& text);

    // Caps while typing; they may rewrite the buffer being typed in. An unreadable text is left
    // as it is (the input says so); 0 is left as typed, so that "0.10" can be typed.
    // A payment type's amount: at most the amount given less the other types' amounts.
    void handlePaymentTypeValue(const QString& text, TextBuffer& buffer);
    // An invoice's amount: at most what is left of the turn's amount once the other inputs are
    // served, and at most what remains due on the invoice.
    void handleValueInvoices(const QString& text, TextBuffer& buffer, const Invoice& invoice);
    void handleValueInvoicePending(const QString& text, TextBuffer& buffer, const InvoicePending& pending);
    // The cashier left an amount input: one that reads 0 ("", "0", "0.") reads "0.00" again.
    static void leaveAmountInput(TextBuffer& buffer);

    // Confirming amounts (Enter): the invoice's "Reste" follows its amount. Throw AppError on
    // an unreadable amount.
    void submitPaymentToInvoice(int index, const QString& text);
    // On the pending invoice being settled; nothing without one.
    void submitPaymentToInvoicePending(const QString& text);
    // Recomputes what is left to dispatch and the pending invoice's "Reste"; notifies.
    void updateValueLeftToDispatch();

    // F4: the invoice at `index` takes the most it can: what remains due on it, at most what is
    // left of the turn once the other inputs are served, whatever it held before. Nothing
    // outside a turn or without an invoice there.
    void setMaxAmountToInvoice(int index);
    // The same for the pending invoice.
    void setMaxAmountToInvoicePending();

    void updateEditStatus(qint64 invoiceId, PaymentStatus status);
    void updatePendingEditStatus(PaymentStatus status);

    // "Passer en crédit client": what is left to dispatch goes onto the first loaded invoice's
    // amount, beyond its remaining amount; with no invoice input, onto the pending invoice's.
    // Returns false, changing nothing, when there is neither or nothing is left.
    bool addDeposit();

    // True when exactly the turn's amount is spread and every amount can be read.
    bool canSubmitPayments() const;
    // The sum of every payment type's amount (unreadable ones count 0).
    Money currentPaymentTypesValue() const;
    // The amount given less currentPaymentTypesValue().
    Money amountLeftToSpend() const;

    // Appends the current turn's lines to paymentDTO: one per invoice with a positive amount, in
    // the order the invoices were loaded, then the pending invoice's, each with the amount as
    // typed (a decimal comma sent as a point); then lowers the remaining amounts. All of it or,
    // when an amount cannot be read (AppError), nothing.
    void validatePayments(qint64 clientId);
    // The screen's validation: refuses while the turn is not exactly spread, adds the turn, then
    // either prepares the next turn or marks the payment ready. Once ready, validating again
    // adds nothing, so a submission that failed is sent again as it was.
    TurnOutcome validateTurn(qint64 clientId);

    // Between turns: every invoice's and the pending invoice's amount emptied, no current
    // payment type.
    void resetToContinuePayment();
    // F1 on the screen: the payment starts again over the same invoices. A payment whose answer
    // was lost stays in doubt (submission()).
    void resetInView();
    // A new invoice: everything cleared.
    void reset();

private:
    // While held, edits of the amounts are not followed one by one: what is left and every
    // invoice's "Reste" are recomputed once when the hold ends (an edit of thousands of inputs
    // would otherwise recompute thousands of times), and the listeners notified.
    class HeldRecompute final {
    public:
        explicit HeldRecompute(DetailledPaymentController& payment);
        ~HeldRecompute();
        HeldRecompute(const HeldRecompute&) = delete;
        HeldRecompute& operator=(const HeldRecompute&) = delete;

    private:
        DetailledPaymentController& m_payment;
        bool m_wasHeld;
    };

    InvoiceInput* findInvoiceInput(qint64 invoiceId);
    // The invoice's "Reste" with this amount on it; unchanged when either cannot be read.
    void showRemainingAfter(qint64 invoiceId, const QString& amountText);
    bool amountsReadable() const;
    // What remains due on the pending invoice once the earlier turns are taken off.
    Money pendingRemaining() const;
    // The current turn's amount less every invoice input but `excluded`; absent outside a turn.
    std::optional<Money> turnLeftWithout(const TextBuffer* excluded) const;
    void capAmount(const QString& text, TextBuffer& buffer, Money remaining);
    void assignMax(TextBuffer& buffer, Money remaining);
    void followAmount(TextBuffer& buffer);
    // Every invoice's and the pending invoice's amount emptied, their statuses ok.
    void clearInvoiceAmounts();
    struct InvoiceAmount {
        qint64 invoiceId;
        Money amount;
    };
    // The unpaid invoices once the turn's amounts are taken off them.
    std::vector<Invoice> invoicesAfterTurn(const std::vector<InvoiceAmount>& amounts) const;
    void startOver();

    Money m_leftToDispatch;
    std::vector<PaymentTypeEntry> m_paymentTypeBuffers;
    std::vector<InvoiceInput> m_invoiceInputs;
    PaymentStatus m_pendingStatus = PaymentStatus::ok;
    QString m_pendingMessage;
    std::vector<Invoice> m_unpaidInvoices;
    // As loaded, before any turn lowered them.
    std::vector<Invoice> m_loadedInvoices;
    std::vector<PaymentType> m_usedPaymentTypes;
    std::optional<InvoicePending> m_invoicePending;
    // Paid on the pending invoice by the turns already in paymentDTO.
    Money m_pendingPaidEarlier;
    bool m_amountGivenSet = false;
    bool m_paymentTypeAmountSet = false;
    PaymentDTO m_paymentDTO;
    std::optional<PaymentType> m_currentPaymentType;
    bool m_paymentReady = false;
    bool m_recomputeHeld = false;
    Submission<PaymentDTO> m_submission;
};
