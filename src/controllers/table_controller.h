#pragma once

#include "models/invoice_sums.h"
#include "core/observable.h"
#include "models/article.h"
#include "models/article_line.h"
#include "models/vat_totals.h"

#include <vector>

class ControllerRegistry;
class VatController;

// The invoice being entered: its lines, in grid order, and the invoice totals. How the lines
// are drawn is the grid's business; the table holds no rows or header cells.
//
// Invariants: after a renumbering (and, since lines are otherwise only appended, at all times)
// line i has rowIndex i and lineId i + 1. The shown totals change only through updatePrices
// (directly or through updateLine, updateLineTotalHT and cancelLine) and reset; between those,
// the table keeps exact running sums per VAT code up to date as lines come and go, so that a
// recomputation after one line changed costs the same whatever the invoice's length.
//
// Each recomputation and each change of the lines tells watchers (changed()) once.
class TableController final : public Observable {
    Q_OBJECT
public:
    // What cancelLine put in place of the cancelled line.
    struct CancelledLine {
        ArticleLinePtr deletedLine; // the frozen copy, marked deleted
        ArticleLinePtr deleteLine;  // right under it, cancelling it
    };

    // The totals are kept per rate of the registry's VAT table.
    explicit TableController(ControllerRegistry& registry);
    explicit TableController(const VatController& vats) : m_vats(vats) {}

    const std::vector<ArticleLinePtr>& lines() const { return m_lines; }
    // Which line was asked to take the focus in one of its cells.
    LineFocusRequests& lineFocusRequests() { return m_lineFocusRequests; }
    int lineCount() const { return int(m_lines.size()); }

    // Invoice total with tax over all lines, whatever their VAT.
    double totalPriceTTC() const { return m_totalPriceTTC; }
    // Per VAT of the VAT table at the last recomputation, in table order, 0 for an unused rate.
    const VatTotals& totalVat() const { return m_totalVat; }
    const VatTotals& totalPriceHT() const { return m_totalPriceHT; }

    // Appends the line.
    void addRow(ArticleLinePtr line, bool notify = true);
    // Removes the line. A line that is not in the table changes nothing.
    void removeRow(const ArticleLinePtr& line);
    // Inserts `added` right after `line` (at the front when `line` is not in the table).
    void insertRowAfterLine(const ArticleLinePtr& line, ArticleLinePtr added);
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
    // Recomputes every total from the lines' texts: the per-rate totals without tax, the total
    // with tax, then the per-rate VAT. A format error stops at the sum that meets it; sums
    // already replaced keep their new value (watchers are told, then the error is thrown).
    void updatePrices();

    // A new invoice: no lines, totals 0, maps empty.
    void reset();
    // Empties the lines before a saved invoice is loaded; the shown totals stay as they were
    // and watchers are not told. Emits tableCleared so that the grid's focus order empties with
    // the lines.
    void resetTable();

    // Deletes an ordinary line the only way the cash desk does: the line is first recomputed
    // from its cells (as a confirmed Enter would) so that its totals match its texts, then it is
    // replaced by a frozen copy marked deleted and, right under it, the delete line whose
    // totals are the exact negation of the copy's; lines are renumbered and the totals
    // recomputed. Throws AppError before the table changes on a format error in the line's
    // cells or on a line that is already deleted or a delete line; a format error in the totals
    // throws after the replacement (see updatePrices).
    CancelledLine cancelLine(const ArticleLinePtr& line);

Q_SIGNALS:
    void tableCleared();

private:
    // The shown totals from the running sums, then watchers are told. Falls back on a full
    // recomputation when the running sums could not follow a line.
    void publishTotals();
    // The line's part of the running sums, recounted after its own recomputation.
    void recount(const ArticleLine& line);
    // A line entering the table: its first part of the running sums; its cells' focus
    // requests are told by the table.
    void admit(ArticleLine& line);
    // removeRow and insertRowAfterLine without telling watchers; takeOut says whether the line
    // was in the table.
    bool takeOut(const ArticleLinePtr& line);
    void putAfter(const ArticleLinePtr& line, ArticleLinePtr added);

    std::vector<ArticleLinePtr> m_lines;
    LineFocusRequests m_lineFocusRequests;
    InvoiceSums m_sums;
    double m_totalPriceTTC = 0;
    const VatController& m_vats;
    VatTotals m_totalVat;
    VatTotals m_totalPriceHT;
};
