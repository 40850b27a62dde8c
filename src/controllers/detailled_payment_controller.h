#pragma once

#include "api/submission_key.h"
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
// spread, and builds the PaymentDTO that the screen sends. It never calls the server.
//
// Amounts are texts, read as numbers only to compare and compute: a strict reading throws
// AppError on an empty or non-numeric text and stops the operation at that point, before it
// changes anything; a lenient reading takes such a text as 0.
//
// Text buffers belong to the controller. The amount given and pending buffers live as long as
// it does; the payment type buffers are replaced when the payment types arrive, the invoice
// buffers are kept per invoice id and only emptied by reset().
class DetailledPaymentController : public Observable {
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
        NotStarted,         // no payment type amount entered in this turn: nothing done
        LeftToDispatch,     // part of the turn's amount is not spread yet: nothing done
        NextPaymentType,    // the turn's lines are added; the amount given is not covered yet
        PaymentReady,       // paymentDTO holds the whole payment, to be sent
    };

    static inline const QString invalidValueMessage = QStringLiteral("Veuillez entrer une valeur valide");

    DetailledPaymentController();
    ~DetailledPaymentController() override;

    TextBuffer amountGivenBuffer;  // "Montant payé"
    TextBuffer pendingAmountBuffer; // the pending invoice's "Versement"

    const QString& valueLeftToDispatch() const { return m_valueLeftToDispatch; }
    // The text as given, not reformatted.
    void setValueLeftToDispatch(const QString& value);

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
    double amountGivenLeft() const { return m_amountGivenLeft; }
    const PaymentDTO& paymentDTO() const { return m_paymentDTO; }
    // True once the last turn is in paymentDTO: validating again sends the same body.
    bool paymentReady() const { return m_paymentReady; }
    // The key every attempt to send this payment carries; a new one once the payment starts over.
    const SubmissionKey& submissionKey() const { return m_submissionKey; }

    // Starting a turn.
    void setAmountGiven();
    void setPaymentType(const PaymentType& type);
    void setPaymentTypeAmountGiven(const QString& text);

    // Caps while typing; they may rewrite the buffer being typed in and do not notify.
    // A payment type's amount: at most the amount given less the other types' amounts.
    void handlePaymentTypeValue(const QString& text, TextBuffer& buffer);
    // An invoice's amount: at most what is left to dispatch and at most the invoice's total
    // (the total wins when both are exceeded); 0 or an empty text becomes "0.00".
    void handleValueInvoices(const QString& text, TextBuffer& buffer, const Invoice& invoice);
    void handleValueInvoicePending(const QString& text, TextBuffer& buffer, const InvoicePending& pending);

    // Confirming amounts (Enter).
    void submitPaymentToInvoice(int index, const QString& text);
    // On the pending invoice being settled; nothing without one.
    void submitPaymentToInvoicePending(const QString& text);
    void updateValueLeftToDispatch();

    // F4: the largest amount the invoice at `index` can take (its total, at most what is left to
    // dispatch and at most its remaining amount). Nothing without an invoice there or with
    // nothing left to dispatch.
    void setMaxAmountToInvoice(int index);

    void updateEditStatus(qint64 invoiceId, PaymentStatus status);
    void updatePendingEditStatus(PaymentStatus status);

    // "Passer en crédit client": what is left to dispatch goes onto the first loaded invoice's
    // amount, beyond its remaining amount; with no invoice input, onto the pending invoice's.
    // Returns false, changing nothing, when there is neither.
    bool addDeposit();

    bool canSubmitPayments() const;
    double currentPaymentTypesValue() const;
    double amountLeftToSpend() const;

    // Appends the current turn's lines to paymentDTO: one per invoice with a positive amount, in
    // the order the invoices were loaded, then the pending invoice's, each with the amount text
    // as typed; then lowers the remaining amounts. All of it or, when an amount cannot be read,
    // nothing.
    void validatePayments(qint64 clientId);
    struct InvoiceAmount {
        qint64 invoiceId;
        QString amount;
    };
    // After a turn: each listed invoice's remaining amount is lowered by its amount (two
    // decimals); an invoice paid down to 0 or less leaves the list. Ids no longer listed are
    // passed over. All or nothing. Notifies once.
    void updateUnpaidInvoices(const std::vector<InvoiceAmount>& amounts);
    // The screen's validation: refuses while part of the turn is left to dispatch, adds the turn,
    // then either prepares the next turn or marks the payment ready. Once ready, validating
    // again adds nothing, so a submission that failed is sent again as it was.
    TurnOutcome validateTurn(qint64 clientId);

    // Between turns: the invoice amounts back to "0.00", no current payment type.
    void resetToContinuePayment();
    // F1 on the screen: the payment starts again over the same invoices.
    void resetInView();
    // A new invoice: everything cleared.
    void reset();

private:
    InvoiceInput* findInvoiceInput(qint64 invoiceId);
    Invoice* findUnpaidInvoice(qint64 invoiceId);
    void setAllInvoiceAmounts(const QString& text);
    // The unpaid invoices once the turn's amounts are taken off them; throws before anything
    // changes when an amount cannot be read.
    std::vector<Invoice> invoicesAfterTurn(const std::vector<InvoiceAmount>& amounts) const;
    void startOver();

    QString m_valueLeftToDispatch = QStringLiteral("0.00");
    std::vector<PaymentTypeEntry> m_paymentTypeBuffers;
    std::vector<InvoiceInput> m_invoiceInputs;
    PaymentStatus m_pendingStatus = PaymentStatus::ok;
    QString m_pendingMessage;
    std::vector<Invoice> m_unpaidInvoices;
    std::vector<PaymentType> m_usedPaymentTypes;
    std::optional<InvoicePending> m_invoicePending;
    bool m_amountGivenSet = false;
    bool m_paymentTypeAmountSet = false;
    PaymentDTO m_paymentDTO;
    std::optional<PaymentType> m_currentPaymentType;
    double m_amountGivenLeft = 0;
    bool m_paymentReady = false;
    SubmissionKey m_submissionKey;
};
