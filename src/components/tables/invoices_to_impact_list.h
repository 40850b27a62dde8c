#pragma once

#include <QPointer>
#include <QWidget>

#include <deque>
#include <vector>

class ControllerRegistry;
class DetailledPaymentController;
class DetailledPaymentFocusController;
class DetailledPaymentInvoiceRow;
class FocusBinding;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TextBinding;

// The invoice section of the detailed payment screen: "Total à répartir", the pending invoice
// being settled, then the client's unpaid invoices, one row each with its amount input. The
// inputs are usable once the current payment type's amount is entered. Everything shown follows
// DetailledPaymentController.
//
// A client may owe thousands of invoices: the list keeps a pool of rows, as many as its view can
// show plus one beyond each edge, and hands each the invoice it must show as the list scrolls.
// The row holding the keyboard focus keeps its invoice while it is scrolled out of view. An input
// asked to take the focus while its invoice is out of view scrolls the list to it, and the focus
// lands once a row shows the invoice.
class InvoicesToImpactList final : public QWidget {
    Q_OBJECT
public:
    static inline const QString noInvoiceText = QStringLiteral("Aucune facture non réglée");

    InvoicesToImpactList(ControllerRegistry& registry, QWidget* parent = nullptr);

    QLabel* totalToDispatch() const { return m_total; }
    // The row showing the unpaid invoice at this position while one does, null otherwise.
    DetailledPaymentInvoiceRow* rowWidget(int index) const;
    // How many rows show an invoice.
    int shownRowCount() const;
    // Null while no pending invoice is shown.
    DetailledPaymentInvoiceRow* pendingRow() const { return m_pendingRow; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A row of the pool and the position of the invoice it shows (-1: none).
    struct PooledRow {
        DetailledPaymentInvoiceRow* widget;
        TextBinding* amount;
        FocusBinding* focus;
        int index = -1;
    };

    // Row heights and column widths, which follow the window.
    void _applySizes();
    void _follow();
    void _followPending();
    // Another list of invoices: every row is free again and the inputs take new handles.
    void _showNewList();
    // Gives the rows of the pool the invoices in view, and parks the rest.
    void _layoutRows();
    PooledRow& _newRow();
    // The row shows the invoice at `index`, in its place, with its amount, status and message.
    void _showInvoice(PooledRow& row, int index);
    void _park(PooledRow& row);
    void _placeRow(const PooledRow& row);
    void _scrollToRow(int index);
    // The inputs' focus handles, made again when the focus order was emptied (F1).
    void _registerLineFocus();
    void _onInvoiceEdited(int row, const QString& text);
    void _onInvoiceEnter(int row);
    // Leaving an amount input that reads 0 shows "0.00" again.
    void _onInvoiceLeft(int row);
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
    QWidget* m_rowsArea;
    int m_rowHeight;
    // A deque: the rows' input handlers hold their row, which must not move.
    std::deque<PooledRow> m_pool;
    std::vector<qint64> m_shownIds;
};
