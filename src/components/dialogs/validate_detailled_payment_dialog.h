#pragma once

#include <QDialog>

class ControllerRegistry;
class QPushButton;

// "Impossible de valider.": part of the current payment type's amount is not spread yet.
// "Passer en crédit client" (focused) puts the rest on the first invoice and closes;
// "Annuler" only closes. Left and Right go from one button to the other.
class ValidateDetailledPaymentDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Impossible de valider.");

    ValidateDetailledPaymentDialog(ControllerRegistry& registry, QWidget* parent);

    QPushButton* creditButton() const { return m_credit; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void _passToCredit();

    ControllerRegistry& m_registry;
    QPushButton* m_credit;
    QPushButton* m_cancel;
};
