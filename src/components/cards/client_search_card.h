#pragma once

#include "components/inputs/client_search_fields.h"

#include <QFrame>
#include <QPointer>

class ControllerRegistry;
class DropdownStore;
class DueDateField;
class QHBoxLayout;
class QLabel;

// The client search card above the invoice grid. First row: the two client search fields, the
// store row while a client is chosen ("Magasin :" and the store dropdown), and the due date.
// Second row: the chosen client's last invoice and payment dates and, on the right, its
// balance; each "-" without a client or when the client has none.
//
// The fields' widths are shares of the window's width and follow it.
class ClientSearchCard final : public QFrame {
    Q_OBJECT
public:
    ClientSearchCard(ControllerRegistry& registry, ClientSearchField::SearchAction search, QWidget* parent = nullptr);

    ClientFieldCodeSearch* codeField() const { return m_codeField; }
    ClientFieldNameSearch* nameField() const { return m_nameField; }
    DueDateField* dueDateField() const { return m_dueDateField; }
    // Null while no client is chosen.
    DropdownStore* storeDropdown() const { return m_storeDropdown; }
    QLabel* lastInvoiceDate() const { return m_lastInvoiceDate; }
    QLabel* lastPaymentDate() const { return m_lastPaymentDate; }
    QLabel* balance() const { return m_balance; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showClient();
    void rebuildStoreRow();
    void applyWindowShares();

    ControllerRegistry& m_registry;
    ClientFieldCodeSearch* m_codeField;
    ClientFieldNameSearch* m_nameField;
    DueDateField* m_dueDateField;
    QHBoxLayout* m_storeSlot;
    QWidget* m_storeRow = nullptr;
    DropdownStore* m_storeDropdown = nullptr;
    QLabel* m_lastInvoiceDate;
    QLabel* m_lastPaymentDate;
    QLabel* m_balance;
    QPointer<QWidget> m_watchedWindow;
};
