/*
 * Counts and sums a list of invoices in one pass each, setting aside whatever cannot be read
 * instead of letting it stop the whole summary.
 */
#include "services/unpaid_invoices_summary.h"

#include "core/app_error.h"
#include "core/number_text.h"

namespace UnpaidInvoicesSummary {

bool isPastDue(const Invoice& invoice, const QDateTime& now) {
    try {
        return invoice.pastDueDate(now);
    } catch (const AppError&) {
        return false;
    }
}

Counts count(const std::vector<Invoice>& invoices, const QDateTime& now) {
    Counts counts;
    for (const Invoice& invoice : invoices)
        ++(isPastDue(invoice, now) ? counts.pastDue : counts.waiting);
    return counts;
}

Total totalWithTax(const std::vector<Invoice>& invoices) {
    Total total;
    for (const Invoice& invoice : invoices) {
        // Tests whether there is an amount, not its value, so a total of 0 joins the sum and is
        // not counted in leftOut.
        if (const std::optional<double> amount = NumberText::tryParseNumber(invoice.totalWithTax))
            total.sum += *amount;
        else
            ++total.leftOut;
    }
    return total;
}

} // namespace UnpaidInvoicesSummary
