#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class ControllerRegistry;
class QVBoxLayout;
struct CashRegister;
struct Vat;

// The register's turnover: per VAT code of the shared VAT table, one "HT" line (left column)
// and one "TVA" line (right column), then the two totals. Amounts are shown as received.
class CashRegisterPosition final : public QWidget {
    Q_OBJECT
public:
    CashRegisterPosition(const CashRegister& cashRegister, const std::vector<Vat>& vats, QWidget* parent = nullptr);

    // The turnover before tax and the VAT the register holds for a code; codes other than
    // "1" to "4" have none: "0" and "0".
    static std::pair<QString, QString> amountsForCode(const CashRegister& cashRegister, const QString& code);

private:
    QWidget* htAndVatLines(const CashRegister& cashRegister, const std::vector<Vat>& vats);
    QWidget* totalHtAndVat(const CashRegister& cashRegister);
};

// The register's takings by payment type and their total.
class CashRegisterIncome final : public QWidget {
    Q_OBJECT
public:
    explicit CashRegisterIncome(const CashRegister& cashRegister, QWidget* parent = nullptr);

private:
    QWidget* rowsForPaymentTypes(const CashRegister& cashRegister);
};

// "Statut Caisse": asks the back-office for the register each time it opens, shows a progress
// indicator meanwhile, then the turnover, the takings and "Total Caisse". A failed request
// leaves it empty. The fresh record replaces AppController's without notifying.
class CashRegisterStatusDialog final : public QDialog {
    Q_OBJECT
public:
    CashRegisterStatusDialog(ControllerRegistry& registry, QWidget* screen);

Q_SIGNALS:
    // The record arrived and the content shows it.
    void bodyShown();

private:
    void _load();
    void _showOnly(QWidget* content);
    QWidget* body(const CashRegister& cashRegister);

    ControllerRegistry& m_registry;
    QWidget* m_content = nullptr;
    QWidget* m_shown = nullptr;
};
