#pragma once

#include "core/observable.h"
#include "models/article.h"
#include "models/article_line.h"
#include "models/vat_totals.h"

#include <functional>
#include <memory>
#include <vector>

// A row of the invoice grid, as the grid builds it. The table only stores and orders rows; the
// grid subclasses this to keep whatever a row is made of.
class ControllerRegistry;
class VatController;

class GridRow {
public:
    virtual ~GridRow() = default;
};
using GridRowPtr = std::shared_ptr<GridRow>;

// One header cell of the invoice grid, likewise opaque to the table.
class GridHeaderCell {
public:
    virtual ~GridHeaderCell() = default;
};
using GridHeaderCellPtr = std::shared_ptr<GridHeaderCell>;

// The invoice being entered: the grid rows, the line behind each row, and the invoice totals.
//
// Invariants: rows and lines have the same length and row i shows line i; after a renumbering
// (and, since lines are otherwise only appended, at all times) line i has rowIndex i and
// lineId i + 1. The totals change only through updatePrices (directly or through updateLine and
// updateLineTotalHT) and reset: they are not kept up to date on their own.
class TableController : public Observable {
    Q_OBJECT
public:
    // Builds the grid row of a line (the grid's business).
    using RowFactory = std::function<GridRowPtr(const ArticleLinePtr&)>;

    // What cancelLine put in place of the cancelled line.
    struct CancelledLine {
        ArticleLinePtr deletedLine; // the frozen copy, marked deleted
        ArticleLinePtr deleteLine;  // right under it, cancelling it
    };

    // The totals are kept per rate of the registry's VAT table.
    explicit TableController(ControllerRegistry& registry);
    explicit TableController(const VatController& vats) : m_vats(vats) {}

    const std::vector<GridRowPtr>& rows() const { return m_rows; }
    const std::vector<ArticleLinePtr>& lines() const { return m_lines; }
    const std::vector<GridHeaderCellPtr>& headerCells() const { return m_headerCells; }
    // Set by the grid each time it is drawn; watchers are not told (the grid is the watcher).
    void setHeaderCells(std::vector<GridHeaderCellPtr> cells) { m_headerCells = std::move(cells); }

    // Invoice total with tax over all lines, whatever their VAT; not rounded.
    double totalPriceTTC() const { return m_totalPriceTTC; }
    // Per VAT of the VAT table at the last recomputation, in table order, 0 for an unused rate.
    const VatTotals& totalVat() const { return m_totalVat; }
    const VatTotals& totalPriceHT() const { return m_totalPriceHT; }

    void addRow(GridRowPtr row, ArticleLinePtr line, bool notify = true);
    // Removes the row at the line's rowIndex and the line itself. A line that is not in the
    // table changes nothing.
    void removeRow(const ArticleLinePtr& line);
    // Inserts `row` at the line's rowIndex + 1 and `added` right after `line` (at the front when
    // `line` is not in the table).
    void insertRowAfterLine(const ArticleLinePtr& line, ArticleLinePtr added, GridRowPtr row);
    void resetRowsId();
    void resetLinesId();

    // 1 on an empty table, otherwise the last line's lineId + 1.
    int nextLineId() const;
    // The first line with this lineId; throws AppError when there is none.
    ArticleLinePtr getLineById(int id) const;
    // The last line when it has no article yet (where a scanned article goes); null otherwise.
    ArticleLinePtr getLastLineForBarCode() const;
    // True when no line has an article.
    bool isEmpty() const;

    // A chosen article enters the line, then the totals are recomputed.
    void updateLine(ArticleLine& line, const Article& article);
    // A confirmed quantity or unit price: the line, then the totals. A format error in the
    // line's recomputation stops before the totals.
    void updateLineTotalHT(ArticleLine& line);
    // Recomputes the per-rate totals without tax, the total with tax, then the per-rate VAT,
    // telling watchers after each and once more at the end. A format error stops at the sum
    // that meets it; sums already replaced keep their new value.
    void updatePrices();

    // A new invoice: no rows, lines or header, totals 0, maps empty.
    void reset();
    // Empties rows and lines before a saved invoice is loaded; totals and header stay as they
    // were and watchers are not told. Emits tableCleared so that the grid's focus order empties
    // with the lines.
    void resetTable();

    // Deletes an ordinary line the only way the cash desk does: the line is first recomputed
    // from its cells (as a confirmed Enter would) so that its totals match its texts, then it is
    // replaced by a frozen copy marked deleted and, right under it, the delete line whose
    // totals are the exact negation of the copy's; lines are renumbered and the totals
    // recomputed. Throws AppError before the table changes on a format error in the line's
    // cells or on a line that is already deleted or a delete line; a format error in the totals
    // throws after the replacement (see updatePrices).
    CancelledLine cancelLine(const ArticleLinePtr& line, const RowFactory& makeRow);

Q_SIGNALS:
    void tableCleared();

private:
    void _updateTotalPriceHT();
    void _updateTotalPriceTTC();
    void _updateTotalVat();
    // Per VAT of the VAT table, in table order: the sum over the matching lines, in table
    // order, of what `amountOf` gives for the line.
    VatTotals sumPerVat(const std::function<double(const ArticleLine&)>& amountOf) const;

    std::vector<GridRowPtr> m_rows;
    std::vector<ArticleLinePtr> m_lines;
    std::vector<GridHeaderCellPtr> m_headerCells;
    double m_totalPriceTTC = 0;
    const VatController& m_vats;
    VatTotals m_totalVat;
    VatTotals m_totalPriceHT;
};
