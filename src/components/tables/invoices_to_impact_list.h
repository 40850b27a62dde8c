#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class ControllerRegistry;
class DetailledPaymentController;
class DetailledPaymentFocusController;
class DetailledPaymentInvoiceRow;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The invoice section of the detailed payment screen: "Total à répartir", the pending invoice
// being settled, then the client's unpaid invoices, one row each with its amount input. The
// inputs are usable once the current payment type's amount is entered. Everything shown follows
// DetailledPaymentController; the rows are made again only when the listed invoices change.
class InvoicesToImpactList : public QWidget {
    Q_OBJECT
public:
    static inline const QString noInvoiceText = QStringLiteral("Aucune facture non réglée");

    InvoicesToImpactList(ControllerRegistry& registry, QWidget* parent = nullptr);

    QLabel* totalToDispatch() const { return m_total; }
    const std::vector<DetailledPaymentInvoiceRow*>& rows() const { return m_rows; }
    // Null while no pending invoice is shown.
    DetailledPaymentInvoiceRow* pendingRow() const { return m_pendingRow; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Row heights and column widths, which follow the window.
    void _applySizes();
    void _follow();
    void _followPending();
    void _buildUnpaidRows();
    // The rows' focus handles, made again when the focus order was emptied (F1).
    void _registerLineFocus();
    void _onInvoiceEdited(int row, const QString& text);
    void _onInvoiceEnter(int row);
    void _onPendingEdited(const QString& text);
    void _onPendingEnter();

    DetailledPaymentController& m_payment;
    DetailledPaymentFocusController& m_focus;
    QLabel* m_total;
    QVBoxLayout* m_pendingBlock;
    QWidget* m_pendingContent = nullptr;
    DetailledPaymentInvoiceRow* m_pendingRow = nullptr;
    QWidget* m_pendingHeader = nullptr;
    qint64 m_shownPendingId = -1;
    QLabel* m_noUnpaid;
    QWidget* m_unpaidCard;
    QWidget* m_unpaidHeader = nullptr;
    QScrollArea* m_scroll;
    std::vector<DetailledPaymentInvoiceRow*> m_rows;
    std::vector<qint64> m_shownIds;
};
