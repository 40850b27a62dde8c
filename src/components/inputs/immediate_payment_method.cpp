/*
 * Lays out one grid row per payment type and ties its controls to two controllers. The amount
 * input is bound to the payment controller's buffer and to the type's focus handle, while a click
 * on the checkbox goes straight to the payment controller. What the checkbox shows is read back
 * from that controller, after a click and on its changed signal, so the controller stays the one
 * source of truth.
 */
#include "components/inputs/immediate_payment_method.h"

#include "controllers/payment_focus_controller.h"
#include "core/typed_amount.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Up and Down, key-down only, move to the previous or next input; the toolkit never sees them.
FocusHandle::KeyHandler upDownHandler(PaymentFocusController& focus) {
    // The handler holds the focus controller by reference, so that controller must outlive the
    // handles that keep the handler.
    return [&focus](const QKeyEvent& event) {
        if (event.key() != Qt::Key_Up && event.key() != Qt::Key_Down)
            return KeyResult::Ignored;
        // Releases and repeats are swallowed too: holding Down moves one input, not through the
        // whole list.
        if (event.type() == QEvent::KeyPress && !event.isAutoRepeat()) {
            if (event.key() == Qt::Key_Down)
                focus.nextFocus();
            else
                focus.prevFocus();
        }
        return KeyResult::Handled;
    };
}

} // namespace

ImmediatePaymentMethod::ImmediatePaymentMethod(const std::vector<PaymentTypePtr>& types, PaymentController& payments,
                                               PaymentFocusController& focus, QWidget* parent)
    : QWidget(parent), m_payments(payments) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(2, 1);
    for (const PaymentTypePtr& type : types) {
        const int line = grid->rowCount();
        Row row{type, new QCheckBox(this), new QLineEdit(this), new QLabel(type->name.toLower(), this),
                new QLabel(this)};
        row.amount->setPlaceholderText(QStringLiteral("0.00"));
        row.amount->setAlignment(Qt::AlignRight);
        row.amount->setMaximumWidth(220);
        row.name->setTextFormat(Qt::PlainText);
        Theme::markAsError(*row.invalidAmount);
        row.invalidAmount->hide();
        auto* suffix = new QLabel(QStringLiteral("€"), this);
        grid->addWidget(row.used, line, 0);
        auto* input = new QHBoxLayout;
        input->addWidget(row.amount);
        input->addWidget(suffix);
        grid->addLayout(input, line, 1);
        grid->addWidget(row.name, line, 2);
        grid->addWidget(row.invalidAmount, line + 1, 1);

        if (TextBuffer* buffer = payments.amountBuffer(type.get()))
            bindText(*buffer, *row.amount);
        if (FocusHandle* handle = focus.paymentTypeFocus(type.get())) {
            handle->setKeyHandler(upDownHandler(focus));
            bindFocus(*handle, *row.amount);
        }
        // The label pointer is copied because `row` is a local of this loop pass and is gone when
        // the text changes.
        QLabel* invalidAmount = row.invalidAmount;
        connect(row.amount, &QLineEdit::textChanged, this, [invalidAmount](const QString& text) {
            const QString refusal = TypedAmount::refusal(text);
            invalidAmount->setText(refusal);
            invalidAmount->setVisible(!refusal.isEmpty());
        });
        // Qt has already flipped the box when clicked arrives, so _followUsedTypes sets a tick
        // back if the type is not in use. setChecked does not emit clicked, so that correction
        // cannot come back here.
        connect(row.used, &QCheckBox::clicked, this, [this, &payments, type](bool ticked) {
            // Only unticking acts; a type is put in use by typing its amount.
            if (!ticked)
                payments.removePaymentType(type.get());
            _followUsedTypes();
        });
        // m_rows does not hold this row yet, so back() is the previous one. The chain becomes
        // amount 1, checkbox 1, amount 2, checkbox 2.
        if (!m_rows.empty())
            setTabOrder(m_rows.back().used, row.amount);
        setTabOrder(row.amount, row.used);
        m_rows.push_back(row);
    }
    connect(&payments, &Observable::changed, this, &ImmediatePaymentMethod::_followUsedTypes);
    _followUsedTypes();
}

void ImmediatePaymentMethod::_followUsedTypes() {
    for (const Row& row : m_rows) {
        const bool used = m_payments.isUsed(row.type.get());
        if (row.used->isChecked() != used)
            row.used->setChecked(used);
    }
}

void ImmediatePaymentMethod::setEditable(bool editable) {
    for (const Row& row : m_rows) {
        // A read-only input can still hold the focus, unlike a disabled one.
        row.amount->setReadOnly(!editable);
        row.used->setEnabled(editable);
    }
}
