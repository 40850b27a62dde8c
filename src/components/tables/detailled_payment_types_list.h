#pragma once

#include "models/payment_type.h"

#include <QWidget>

#include <vector>

class AmountField;
class ControllerRegistry;
class FocusHandle;
class QHBoxLayout;
class TextBuffer;

// One payment type's amount: its name, then an input usable only while this type is the
// current turn's. Enter with a readable amount records it as the turn's amount and moves on.
class DetailledPaymentTypeInput final : public QWidget {
    Q_OBJECT
public:
    DetailledPaymentTypeInput(ControllerRegistry& registry, const PaymentType& type, TextBuffer& buffer,
                              FocusHandle& focus, QWidget* parent = nullptr);

    const PaymentType& type() const { return m_type; }
    AmountField* field() const { return m_field; }

private:
    void _follow();
    void _onEdited(const QString& text);
    void _onEnter();

    ControllerRegistry& m_registry;
    PaymentType m_type;
    TextBuffer& m_buffer;
    FocusHandle& m_focus;
    AmountField* m_field;
};

// The strip of payment types, side by side, one amount input each, made again whenever the
// payment types are replaced.
class DetailledPaymentTypesList final : public QWidget {
    Q_OBJECT
public:
    explicit DetailledPaymentTypesList(ControllerRegistry& registry, QWidget* parent = nullptr);

    const std::vector<DetailledPaymentTypeInput*>& inputs() const { return m_inputs; }

private:
    void _follow();

    ControllerRegistry& m_registry;
    QHBoxLayout* m_strip;
    std::vector<DetailledPaymentTypeInput*> m_inputs;
    std::vector<const TextBuffer*> m_shownBuffers;
};
