#pragma once

#include <QWidget>

#include <functional>

class AmountField;
class ControllerRegistry;

// "Montant payé : ": the amount the client hands over, the first step of a detailed payment.
// Usable until that amount is entered. Enter with a readable amount records it and runs
// `choosePaymentType`; any other text keeps the focus in the input.
class PaidAmoundInput final : public QWidget {
    Q_OBJECT
public:
    PaidAmoundInput(ControllerRegistry& registry, std::function<void()> choosePaymentType, QWidget* parent = nullptr);

    AmountField* field() const { return m_field; }

private:
    void _follow();
    void _onEnter();

    ControllerRegistry& m_registry;
    std::function<void()> m_choosePaymentType;
    AmountField* m_field;
};
