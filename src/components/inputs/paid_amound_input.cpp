/*
 * Takes the amount the client hands over and starts the next step of the payment. The input is
 * bound to the payment controller's buffer, and changes of that buffer refresh the message. Enter
 * asks the controller to record the amount, and the controller's changed signal then decides
 * whether the input stays enabled.
 */
#include "components/inputs/paid_amound_input.h"

#include "components/inputs/amount_field.h"
#include "controllers/detailled_payment_controller.h"
#include "controllers/detailled_payment_focus_controller.h"
#include "core/controller_registry.h"
#include "core/money.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

PaidAmoundInput::PaidAmoundInput(ControllerRegistry& registry, std::function<void()> choosePaymentType, QWidget* parent)
    : QWidget(parent), m_registry(registry), m_choosePaymentType(std::move(choosePaymentType)),
      m_field(new AmountField(this)) {
    auto& payment = registry.get<DetailledPaymentController>();
    auto* label = new QLabel(QStringLiteral("Montant payé : "), this);
    Theme::setText(*label, Theme::titlePixelSize);
    QLineEdit* input = m_field->input();
    input->setObjectName(QStringLiteral("paidAmountInput"));
    bindText(payment.amountGivenBuffer, *input);
    bindFocus(registry.get<DetailledPaymentFocusController>().paidAmountFocus(), *input);

    // Empty text gets no message, so an untouched input does not start out as an error.
    const auto validate = [this](const QString& text) {
        m_field->setMessage(!text.isEmpty() && !Money::parseTyped(text) ? DetailledPaymentController::invalidValueMessage
                                                                        : QString());
    };
    // textChanged reports later changes only, so text already in the buffer is checked once here.
    validate(payment.amountGivenBuffer.text());
    connect(&payment.amountGivenBuffer, &TextBuffer::textChanged, this, validate);
    connect(input, &QLineEdit::returnPressed, this, &PaidAmoundInput::_onEnter);
    connect(&payment, &Observable::changed, this, &PaidAmoundInput::_follow);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(m_field);
    _follow();
}

void PaidAmoundInput::_follow() {
    m_field->input()->setEnabled(!m_registry.get<DetailledPaymentController>().amountGivenSet());
}

void PaidAmoundInput::_onEnter() {
    auto& payment = m_registry.get<DetailledPaymentController>();
    auto& focus = m_registry.get<DetailledPaymentFocusController>();
    // On a refusal the callback does not run and the payment is not declared.
    if (!payment.setAmountGiven()) {
        focus.paidAmountFocus().requestFocus();
        return;
    }
    // The callback must be set: calling an empty std::function throws.
    m_choosePaymentType();
    focus.setPaymentDeclared();
}
