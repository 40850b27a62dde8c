#pragma once

#include "models/vat.h"
#include "models/vat_totals.h"

#include <QHash>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class ArticleLine;

// Exact running sums of an invoice's lines: the totals without tax and the VAT per VAT code,
// and the total with tax over every line. A line's part is counted once, when it enters or
// changes, and taken back when it leaves or changes again, so a change costs the same at any
// invoice length.
//
// The sums are integers, so adding and taking back parts never drifts: a total without tax is
// counted in cents (it is a two-decimal text), the VAT and the total with tax in 1e-8 euro
// (a total in cents times a rate with up to four decimals is exact there). The doubles given
// out are the nearest ones to the exact sums.
class InvoiceSums final {
public:
    // Each sum may be counted on its own, in this order, so that a full recomputation stops at
    // the sum that meets an unreadable text as the shown totals require. Each throws AppError
    // on a text that cannot be read, leaving the sums of the lines already counted.
    // A line's total without tax (an empty total counts 0).
    void countWithoutTax(const std::vector<std::shared_ptr<ArticleLine>>& lines);
    // A line's total with tax (its totalPriceTTC).
    void countWithTax(const std::vector<std::shared_ptr<ArticleLine>>& lines);
    // A line's VAT: its total without tax at its own VAT's rate. After countWithoutTax.
    void countVat(const std::vector<std::shared_ptr<ArticleLine>>& lines);

    // Counts a line that entered the invoice, or recounts one that changed; the sums stay as
    // they were when one of its texts cannot be read (AppError).
    void count(const ArticleLine& line);
    // Takes back a line's part; nothing for a line never counted.
    void remove(const ArticleLine& line);
    void clear();

    // Set when a line could not be counted: the sums no longer follow the lines until a full
    // recomputation replaces them.
    bool isStale() const { return m_stale; }
    void markStale() { m_stale = true; }

    // Per VAT of `vats`, in their order, 0 for a VAT no line uses.
    VatTotals withoutTax(const std::vector<Vat>& vats) const;
    VatTotals vat(const std::vector<Vat>& vats) const;
    double withTax() const;

private:
    __extension__ typedef __int128 Exact;

    struct Part {
        QString vatCode;
        Exact withoutTax = 0; // cents
        Exact vat = 0;        // 1e-8 euro
        Exact withTax = 0;    // 1e-8 euro
    };
    struct CodeSums {
        Exact withoutTax = 0;
        Exact vat = 0;
    };

    static Exact withoutTaxOf(const ArticleLine& line);
    static Exact withTaxOf(const ArticleLine& line);
    static Exact vatOf(const ArticleLine& line, Exact withoutTax);
    void add(const Part& part, int sign);

    std::unordered_map<const ArticleLine*, Part> m_parts;
    QHash<QString, CodeSums> m_byCode;
    Exact m_withTax = 0;
    bool m_stale = false;
};
