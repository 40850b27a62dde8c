#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// An amount input: the text right-aligned, followed by "€", with an optional message line
// under it.
class AmountField final : public QWidget {
    Q_OBJECT
public:
    explicit AmountField(QWidget* parent = nullptr);

    QLineEdit* input() const { return m_input; }
    QLabel* message() const { return m_message; }
    // Shown under the input; hidden when empty.
    void setMessage(const QString& text);

private:
    QLineEdit* m_input;
    QLabel* m_message;
};
