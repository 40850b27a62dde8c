#pragma once

#include "models/invoice.h"

#include <QListView>

#include <vector>

class UnpaidInvoicesModel;

// The unpaid invoices of the list dialog, in the server's order, one block each (red when past
// due) over two lines: number, date, total and remaining amount; due date and three buttons,
// its PDF, its e-mail and "Régler". The rows are drawn by a delegate, so a long list builds at
// once and scrolls without making widgets; the buttons are areas of the row that a click on
// them reports through `chosen`.
class UnpaidInvoicesList : public QListView {
    Q_OBJECT
public:
    enum class Action { Pdf, Email, Pay };
    static inline const QString payText = QStringLiteral("Régler");

    // 55 % of the height of the window that holds `screen`.
    UnpaidInvoicesList(std::vector<Invoice> invoices, QWidget* screen, QWidget* parent = nullptr);

    const Invoice& invoice(int row) const;
    bool pastDue(int row) const;
    // Where the button of `action` is drawn in `row`, in viewport coordinates.
    QRect buttonRect(int row, Action action) const;

    static QRect buttonRect(const QRect& rowRect, Action action);

Q_SIGNALS:
    void chosen(UnpaidInvoicesList::Action action, int row);

private:
    UnpaidInvoicesModel* m_model;
};
