/*
 * Builds the payment bar's four buttons, each of which passes its key to the shared callback. Two
 * of them are kept as members because their visibility follows the payment controller: its change
 * signal leads to _follow, which reads the state afresh.
 */
#include "wrappers/action_list_detailled_payment.h"

#include "components/buttons/action_button.h"
#include "controllers/detailled_payment_controller.h"
#include "ui_kit/flow_layout.h"

namespace {

const QColor red(0xF4, 0x43, 0x36);
const QColor orange(0xFF, 0x98, 0x00);
const QColor green(0x4C, 0xAF, 0x50);
// Room between two buttons and between two rows, enough for their shadow.
constexpr int paymentActionSpacing = 8;

} // namespace

ActionListDetailledPayment::ActionListDetailledPayment(DetailledPaymentController& payment,
                                                       std::function<void(int key)> runKey, QWidget* parent)
    : QWidget(parent), m_payment(payment) {
    setObjectName(QStringLiteral("actionListDetailledPayment"));
    // Its long labels go on two rows rather than being cut on a narrow window.
    auto* row = new FlowLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(paymentActionSpacing);
    const auto button = [&](const QString& label, int key, const QColor& color) {
        // The click handler copies runKey and key, since it runs after the constructor has
        // returned. runKey must hold a function, because calling an empty one throws.
        auto* made = new ActionButton(label, [runKey, key] { runKey(key); }, color, Qt::Key_unknown, this);
        row->addWidget(made);
        return made;
    };
    button(QStringLiteral("Recommencer paiement détaillé (F1)"), Qt::Key_F1, red);
    button(QStringLiteral("Annuler paiment et mettre en non réglée (F2)"), Qt::Key_F2, red);
    m_maxAmount = button(QStringLiteral("Attribuer montant maximum a cette facture (F4)"), Qt::Key_F4, orange);
    m_validate = button(QStringLiteral("Valider Paiement(s) (F12)"), Qt::Key_F12, green);
    connect(&payment, &Observable::changed, this, &ActionListDetailledPayment::_follow);
    // The signal reports later changes only, so this call sets the initial visibility. It must
    // come after both buttons are made, as _follow uses their pointers.
    _follow();
}

void ActionListDetailledPayment::_follow() {
    const bool typeAmountSet = m_payment.paymentTypeAmountSet();
    m_maxAmount->setVisible(typeAmountSet);
    m_validate->setVisible(typeAmountSet);
}
