#pragma once

#include "api/submission.h"
#include "controllers/awaited_answer.h"
#include "controllers/payment_controller.h"
#include "core/app_error.h"
#include "core/money.h"
#include "core/observable.h"
#include "models/document_to_pay.h"
#include "models/payment.h"
#include "models/payment_dto.h"

#include <QString>

#include <optional>
#include <vector>

class ControllerRegistry;
class PaymentFocusController;

// The immediate payment of one document, from the opening of its dialog to the server's word:
// fetches the payment types, checks what the cashier typed (kept in PaymentController), sends
// the payment and keeps its confirmation. The dialog draws this state and forwards its keys.
//
// Each opening starts afresh, except after a payment whose answer was lost: until the server's
// word on it is known, the amounts shown are the ones sent, they cannot be changed, and F12
// sends that same payment again under the same key (Submission).
class ImmediatePaymentFlow final : public Observable {
    Q_OBJECT
public:
    static inline const QString noPaymentTypeText = QStringLiteral("Veuillez choisir un mode de paiement !");
    static inline const QString noClientText = QStringLiteral("Veuillez s\u00e9lectionner un client !");
    static inline const QString noDocumentText = QStringLiteral("Veuillez choisir une facture !");
    static inline const QString inDoubtText = QStringLiteral(
        "Le serveur n'a pas confirm\u00e9 ce paiement. F12 le renvoie tel qu'il est affich\u00e9 pour savoir "
        "s'il a \u00e9t\u00e9 enregistr\u00e9 : les montants ne peuvent pas changer d'ici l\u00e0.");

    enum class Stage {
        Closed,       // no dialog
        LoadingTypes, // the payment types are on their way
        TypesFailed,  // they could not be fetched: the dialog can only be left
        Entering,     // the types are shown (maybe none): the cashier types and submits
        Submitting,   // the payment is on its way: nothing else goes out, the dialog stays
        Confirmed,    // the server recorded it: F12 quits
    };

    explicit ImmediatePaymentFlow(ControllerRegistry& registry);

    Stage stage() const { return m_stage; }
    const DocumentToPay& document() const { return m_document; }
    // The types of this opening, in the server's order; empty until they are shown.
    const std::vector<PaymentTypePtr>& paymentTypes() const { return m_paymentTypes; }
    const std::optional<Payment>& confirmation() const { return m_confirmation; }
    // The last payment sent got no answer: the next submission sends it again as it was.
    bool inDoubt() const { return m_submission.inDoubt(); }
    // The cashier may change the amounts: they are shown, and nothing is on its way, in doubt
    // or confirmed.
    bool amountsEditable() const { return m_stage == Stage::Entering && !inDoubt(); }

    // A dialog opens for `document`: nothing typed or confirmed before is kept, and the types
    // are fetched.
    void open(DocumentToPay document);
    // The dialog closes without a new invoice (Escape): types still on their way are dropped.
    // Not while a payment is on its way.
    void leave();
    // Gives `type` what is left of the amount due once the other types have theirs (F4).
    void giveWhatIsLeft(const PaymentTypePtr& type);
    // Sends the payment (F12), or the one in doubt. Does nothing until the types are shown,
    // while one is on its way and once confirmed.
    void submit();
    // A new invoice: whatever happened to this payment is the cashier's to check.
    void reset();

Q_SIGNALS:
    void paymentTypesShown();
    void paymentTypesFailed(const AppError& error);
    // A check of what was typed failed, or the server refused or did not answer.
    void paymentRefused(const AppError& error);

private:
    void _setStage(Stage stage);
    void _showPaymentTypes(std::vector<PaymentType> received);
    // The body of the payment typed; throws AppError with the message of the first check that
    // fails.
    PaymentDTO _paymentBody() const;

    ControllerRegistry& m_registry;
    PaymentController& m_payments;
    PaymentFocusController& m_focus;
    AwaitedAnswer m_answer;
    Stage m_stage = Stage::Closed;
    DocumentToPay m_document;
    std::vector<PaymentTypePtr> m_paymentTypes;
    Submission<PaymentDTO> m_submission;
    std::optional<Payment> m_confirmation;
};
