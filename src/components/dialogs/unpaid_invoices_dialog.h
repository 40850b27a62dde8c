#pragma once

#include "components/tables/unpaid_invoices_list.h"
#include "models/invoice.h"
#include "services/unpaid_invoices_summary.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;

// "Factures non réglées": the list of a client's unpaid invoices and the sum of their totals
// with tax ("Total a régler : "), together 40 % of the window wide and 60 % high. A button of a row
// closes it accepted with that row's choice; "Annuler" and Escape close it without one. F1 to
// F12 do nothing while it is open.
class UnpaidInvoicesDialog final : public QDialog {
    Q_OBJECT
public:
    static inline const QString titleText = QStringLiteral("Factures non réglées");
    static inline const QString totalLabel = QStringLiteral("Total a régler : ");
    static inline const QString cancelText = QStringLiteral("Annuler");

    struct Choice {
        UnpaidInvoicesList::Action action;
        Invoice invoice;
    };

    UnpaidInvoicesDialog(std::vector<Invoice> invoices, QWidget* screen);

    // Set when a row's button closed the dialog.
    const std::optional<Choice>& choice() const { return m_choice; }
    // The list and its sum.
    QWidget* content() const { return m_content; }
    UnpaidInvoicesList* list() const { return m_list; }
    QLabel* total() const { return m_total; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The sum as shown: two decimals and " €"; with a "*" when some totals are not numbers and
    // were left out of it.
    static QString totalText(const UnpaidInvoicesSummary::Total& total);
    // The note under the sum when `leftOut` totals were left out of it.
    static QString leftOutText(int leftOut);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_content;
    UnpaidInvoicesList* m_list;
    QLabel* m_total;
    QPushButton* m_cancel;
    std::optional<Choice> m_choice;
};
