/*
 * Shows one button per payment type and passes the chosen type to the detailed payment controller.
 * Each button has a focus handle owned by the dialog; the focus controller receives plain pointers
 * to them and moves between them on Left and Right. A click runs _choose, which records the type,
 * closes the dialog and, after a delay, asks for the focus on the handle of that type.
 */
#include "components/dialogs/payment_method_dialog.h"

#include "controllers/detailled_payment_controller.h"
#include "controllers/detailled_payment_focus_controller.h"
#include "core/controller_registry.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

PaymentMethodDialog::PaymentMethodDialog(ControllerRegistry& registry, std::vector<PaymentType> types,
                                         QWidget* parent)
    : QDialog(parent), m_registry(registry) {
    setObjectName(QStringLiteral("paymentMethodDialog"));
    setWindowTitle(titleText);
    setModal(true);
    auto& focus = registry.get<DetailledPaymentFocusController>();
    auto* title = new QLabel(titleText, this);
    Theme::setText(*title, Theme::titlePixelSize);

    auto* row = new QHBoxLayout;
    std::vector<FocusHandle*> handles;
    for (const PaymentType& type : types) {
        auto* button = new QPushButton(type.name, this);
        auto handle = std::make_unique<FocusHandle>();
        handle->setKeyHandler([&focus](const QKeyEvent& event) {
            // Only the press of an arrow moves the focus; its release is ignored, otherwise one
            // stroke would move two steps. Other keys are left to the button.
            if (event.type() != QEvent::KeyPress || (event.key() != Qt::Key_Left && event.key() != Qt::Key_Right))
                return KeyResult::Ignored;
            if (event.key() == Qt::Key_Right)
                focus.nextPaymentTypeFocus();
            else
                focus.prevPaymentTypeFocus();
            return KeyResult::Handled;
        });
        bindFocus(*handle, *button);
        // The plain pointer is taken before the move on the next line empties `handle`.
        handles.push_back(handle.get());
        m_focus.push_back(std::move(handle));
        // The type is captured by copy, because the vector it comes from is gone once the
        // constructor returns.
        connect(button, &QPushButton::clicked, this, [this, type] { _choose(type); });
        row->addWidget(button);
        m_buttons.push_back(button);
    }
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Keeps "Annuler" from becoming the dialog's default button, which Enter would press.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(row);
    layout->addWidget(cancel, 0, Qt::AlignRight);

    // Passed in button order, before the first handle asks for the focus. With no types the list
    // is empty and only "Annuler" can be used.
    focus.setPaymentTypeChoiceFocus(handles);
    if (!m_focus.empty())
        m_focus.front()->requestFocus();
}

// Defined here, where FocusHandle is a complete type, as destroying the owned handles requires.
PaymentMethodDialog::~PaymentMethodDialog() = default;

void PaymentMethodDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F12) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The type is set and declared before accept, so code that reacts to the closing already finds it
// in the controller.
void PaymentMethodDialog::_choose(const PaymentType& type) {
    m_registry.get<DetailledPaymentController>().setPaymentType(type);
    auto& focus = m_registry.get<DetailledPaymentFocusController>();
    focus.setPaymentTypesDeclared();
    accept();
    // The screen under the picker gets the keyboard back first.
    QTimer::singleShot(focusDelayMs, &focus, [&focus, id = type.id] {
        if (FocusHandle* handle = focus.paymentTypeFocus(id))
            handle->requestFocus();
    });
}
