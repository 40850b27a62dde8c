#pragma once

#include "models/invoice.h"
#include "ui_kit/painted_views.h"

#include <QListView>

#include <vector>

class UnpaidInvoicesModel;

// The unpaid invoices of the list dialog, in the server's order, one block each (red when past
// due) over two lines: number, date, total and remaining amount; due date and three buttons,
// its PDF, its e-mail and "Régler". The rows are drawn by a delegate, so a long list builds at
// once and scrolls without making widgets; the buttons are areas of the row that a click on
// them reports through `chosen`. Assistive technology reads each row whole, then its texts and
// its three buttons, which it can press.
class UnpaidInvoicesList final : public QListView, public PaintedRows {
    Q_OBJECT
public:
    enum class Action { Pdf, Email, Pay };

    // 55 % of the height of the window that holds `screen`.
    UnpaidInvoicesList(std::vector<Invoice> invoices, QWidget* screen, QWidget* parent = nullptr);

    const Invoice& invoice(int row) const;
    bool pastDue(int row) const;
    // Where the button of `action` is drawn in `row`, in viewport coordinates.
    QRect buttonRect(int row, Action action) const;

    static QRect buttonRect(const QRect& rowRect, Action action);
    // The button's name with its key, as drawn and as assistive technology reads it.
    static QString buttonName(Action action);
    // The key shown on the button, in brackets.
    static QString keyCaption(Action action);

    int paintedRowCount() const override;
    PaintedRow paintedRow(int index) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

Q_SIGNALS:
    void chosen(UnpaidInvoicesList::Action action, int row);

private:
    UnpaidInvoicesModel* m_model;
};
