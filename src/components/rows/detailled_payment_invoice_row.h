#pragma once

#include "controllers/detailled_payment_controller.h"

#include <QStringList>
#include <QWidget>

class AmountField;
class QLabel;
class QLineEdit;

// The seven columns of the detailed payment's invoice rows and of their header: number, date,
// already paid, total with tax, amount paid now (an input), remaining, status. The first six
// are shares of the window's width, the same in a header and in its rows, so that they line up
// whatever their texts; the status takes the rest of the row.
namespace DetailledPaymentColumns {
inline constexpr int count = 7;
inline constexpr int amountColumn = 4;
inline constexpr double windowShares[count - 1] = {0.07, 0.07, 0.10, 0.10, 0.15, 0.15};

// A row of header cells, 50 units high.
QWidget* header(const QStringList& titles, QWidget* parent);
// Gives the columns of a header or an invoice row their widths for this window width.
void fitToWindow(QWidget& row, int windowWidth);
} // namespace DetailledPaymentColumns

// One invoice row: four read-only cells, the amount input, the remaining amount and the status
// (icon, divider, message). It draws what it is given; the list that made it wires the input.
class DetailledPaymentInvoiceRow final : public QWidget {
    Q_OBJECT
public:
    // `cells`: number, date, already paid, total with tax (texts as shown).
    DetailledPaymentInvoiceRow(const QStringList& cells, QWidget* parent = nullptr);

    // The four read-only cells, for a row that shows another invoice.
    void setCells(const QStringList& cells);
    QString cellText(int column) const;
    // A grey background, every other row of a list.
    void setStriped(bool striped);

    QLineEdit* input() const;
    QLabel* remainingLabel() const { return m_remaining; }
    QLabel* statusIcon() const { return m_statusIcon; }
    QLabel* messageLabel() const { return m_message; }

    void setRemaining(const QString& amount);
    void setStatus(PaymentStatus status);
    void setMessage(const QString& message);

    // ok: a green check mark; waiting: a black hourglass; error: a red error sign.
    static QString iconForStatus(PaymentStatus status);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int textCellCount = 4;
    QLabel* m_cells[textCellCount];
    AmountField* m_amount;
    QLabel* m_remaining;
    QLabel* m_statusIcon;
    QLabel* m_message;
    bool m_striped = false;
};
