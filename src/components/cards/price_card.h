#pragma once

#include "models/vat_totals.h"
#include "ui_kit/painted_views.h"

#include <QFrame>
#include <QString>

#include <vector>

class QVBoxLayout;
class TableController;

// The invoice totals in the client side column: the amounts without tax per VAT rate, the VAT
// per rate, and the total with tax. Follows the table's totals and redraws a part only when
// its values changed. Assistive technology reads it as a list of its rows, each a label and an
// amount.
class PriceCard final : public QFrame, public PaintedRows {
    Q_OBJECT
public:
    // One shown row: a label on the left and an amount on the right.
    struct Row {
        QString label;
        QString amount;
        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit PriceCard(TableController& table, QWidget* parent = nullptr);

    // The entries sorted by VAT code compared as texts ("1" before "10" before "2").
    static std::vector<VatTotals::Entry> order(const VatTotals& totals);
    // "code (rate %)" and the amount's two-decimal form followed by " €", in code order.
    static std::vector<Row> getRowsForPriceCard(const VatTotals& totals);
    static double totalAmount(const VatTotals& totals);

    // Every row on screen, top to bottom, the block titles and "T.T.C" included.
    std::vector<Row> shownRows() const;

    int paintedRowCount() const override;
    PaintedRow paintedRow(int index) const override;

private:
    class Block;

    void _follow();

    TableController& m_table;
    Block* m_priceHT;
    Block* m_vat;
    Block* m_totalTTC;
};
