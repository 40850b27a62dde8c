/*
 * Shows an amount input for each payment type entry and passes what is typed to the payment
 * controller. Both widgets follow that controller's changed signal: the list rebuilds its inputs
 * when the text buffers are different ones, and an input is enabled while its type is the current
 * one. A readable edit goes to the controller at once; Enter submits the buffer's text as the
 * amount given, and the focus moves on only if it is accepted.
 */
#include "components/tables/detailled_payment_types_list.h"

#include "components/inputs/amount_field.h"
#include "controllers/detailled_payment_controller.h"
#include "controllers/detailled_payment_focus_controller.h"
#include "core/controller_registry.h"
#include "core/money.h"
#include "ui_kit/bindings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

namespace {

constexpr double amountInputWidthShare = 0.15;

bool readableAmount(const QString& text) { return Money::parseTyped(text).has_value(); }

} // namespace

DetailledPaymentTypeInput::DetailledPaymentTypeInput(ControllerRegistry& registry, const PaymentType& type,
                                                     TextBuffer& buffer, FocusHandle& focus, QWidget* parent)
    : QWidget(parent), m_registry(registry), m_type(type), m_buffer(buffer), m_focus(focus),
      m_field(new AmountField(this)) {
    setObjectName(QStringLiteral("paymentType%1").arg(type.id));
    auto* name = new QLabel(type.name, this);
    QLineEdit* input = m_field->input();
    input->setObjectName(QStringLiteral("paymentTypeInput"));
    input->setMinimumWidth(120);
    bindText(buffer, *input);
    bindFocus(focus, *input);
    const auto validate = [this](const QString& text) {
        m_field->setMessage(readableAmount(text) ? QString() : DetailledPaymentController::invalidValueMessage);
    };
    // The signal reports later changes only, so the text already in the buffer is checked here.
    validate(buffer.text());
    connect(&buffer, &TextBuffer::textChanged, this, validate);
    onUserEdit(*input, [this](const QString& text) { _onEdited(text); });
    connect(input, &QLineEdit::returnPressed, this, &DetailledPaymentTypeInput::_onEnter);
    connect(&registry.get<DetailledPaymentController>(), &Observable::changed, this, &DetailledPaymentTypeInput::_follow);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 12, 0);
    row->addWidget(name, 0, Qt::AlignTop);
    row->addWidget(m_field);
    _follow();
}

// With no current payment type, the input is disabled. Its width is 15% of the window's but at
// least 120: a window 1000 wide gives 150, while one 600 wide would give 90 and so gets 120.
void DetailledPaymentTypeInput::_follow() {
    const auto& current = m_registry.get<DetailledPaymentController>().currentPaymentType();
    m_field->input()->setEnabled(current && current->id == m_type.id);
    if (window())
        m_field->input()->setFixedWidth(std::max(120, int(window()->width() * amountInputWidthShare)));
}

void DetailledPaymentTypeInput::_onEdited(const QString& text) {
    if (readableAmount(text))
        m_registry.get<DetailledPaymentController>().handlePaymentTypeValue(text, m_buffer);
}

// A refused amount keeps the focus on this input and leaves the focus controller untouched.
void DetailledPaymentTypeInput::_onEnter() {
    if (!m_registry.get<DetailledPaymentController>().setPaymentTypeAmountGiven(m_buffer.text())) {
        m_focus.requestFocus();
        return;
    }
    auto& focus = m_registry.get<DetailledPaymentFocusController>();
    focus.setPaymentTypesValueSet();
    focus.nextFocus();
}

DetailledPaymentTypesList::DetailledPaymentTypesList(ControllerRegistry& registry, QWidget* parent)
    : QWidget(parent), m_registry(registry) {
    setObjectName(QStringLiteral("paymentTypesList"));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the strip, which needs its layout before it is handed
    // over.
    auto* strip = new QWidget;
    m_strip = new QHBoxLayout(strip);
    m_strip->setContentsMargins(0, 0, 0, 0);
    m_strip->addStretch(1);
    scroll->setWidget(strip);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    setMinimumHeight(90);
    connect(&registry.get<DetailledPaymentController>(), &Observable::changed, this, &DetailledPaymentTypesList::_follow);
    _follow();
}

// The controller's signal also comes for changes that leave the buffers alone, so their addresses
// are compared first: rebuilding each time would replace the input being typed in.
void DetailledPaymentTypesList::_follow() {
    const auto& entries = m_registry.get<DetailledPaymentController>().paymentTypeBuffers();
    std::vector<const TextBuffer*> buffers;
    for (const auto& entry : entries)
        buffers.push_back(entry.buffer.get());
    if (buffers == m_shownBuffers)
        return;
    m_shownBuffers = buffers;
    for (DetailledPaymentTypeInput* input : m_inputs) {
        input->hide();
        // This can run inside a signal sent by one of these inputs, so deletion waits for the
        // event loop; hiding them takes them off the strip meanwhile.
        input->deleteLater();
    }
    m_inputs.clear();
    auto& focus = m_registry.get<DetailledPaymentFocusController>();
    for (const auto& entry : entries) {
        auto* input = new DetailledPaymentTypeInput(m_registry, entry.type, *entry.buffer,
                                                    focus.createPaymentTypeFocus(entry.type.id));
        // Inserting before the final stretch keeps the entries in order, packed to the left.
        m_strip->insertWidget(m_strip->count() - 1, input);
        m_inputs.push_back(input);
    }
}
