#pragma once

#include "models/payment_type.h"

#include <QDialog>

#include <memory>
#include <vector>

class ControllerRegistry;
class FocusHandle;
class QPushButton;

// "Veuillez choisir un moyen de paiement": one button per payment type, in the given order, the
// first one focused; Left and Right move from one to the next, round the row. Pressing a type
// makes it the current turn's, closes the picker and, 100 ms later, gives the focus to that
// type's amount input on the detailed payment screen. F1 to F12 do nothing here.
class PaymentMethodDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Veuillez choisir un moyen de paiement");
    static constexpr int focusDelayMs = 100;

    PaymentMethodDialog(ControllerRegistry& registry, std::vector<PaymentType> types, QWidget* parent);
    ~PaymentMethodDialog() override;

    const std::vector<QPushButton*>& typeButtons() const { return m_buttons; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _choose(const PaymentType& type);

    ControllerRegistry& m_registry;
    std::vector<std::unique_ptr<FocusHandle>> m_focus;
    std::vector<QPushButton*> m_buttons;
};
