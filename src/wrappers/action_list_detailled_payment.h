#pragma once

#include <QWidget>

#include <functional>

class ActionButton;
class DetailledPaymentController;

// The action bar of the detailed payment screen. Each button does what its key does on the
// screen; the F4 and F12 buttons show only once the current payment type's amount is entered.
class ActionListDetailledPayment final : public QWidget {
    Q_OBJECT
public:
    ActionListDetailledPayment(DetailledPaymentController& payment, std::function<void(int key)> runKey,
                               QWidget* parent = nullptr);

    ActionButton* maxAmountButton() const { return m_maxAmount; }
    ActionButton* validateButton() const { return m_validate; }

private:
    void _follow();

    DetailledPaymentController& m_payment;
    ActionButton* m_maxAmount = nullptr;
    ActionButton* m_validate = nullptr;
};
