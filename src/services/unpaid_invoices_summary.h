#pragma once

#include "models/invoice.h"

#include <QDateTime>
#include <QString>

#include <vector>

// What the unpaid invoices card and list tell about a client's unpaid invoices. An invoice whose
// due date does not read as day/month/year is shown as received and counts as not past due; a
// total that does not read as a number is left out of the sum and counted as such, so that the
// sum shown is never silently wrong.
namespace UnpaidInvoicesSummary {

bool isPastDue(const Invoice& invoice, const QDateTime& now = QDateTime::currentDateTime());

struct Counts {
    int waiting = 0; // not past due
    int pastDue = 0;
};
Counts count(const std::vector<Invoice>& invoices, const QDateTime& now = QDateTime::currentDateTime());

struct Total {
    double sum = 0;
    int leftOut = 0; // totals that are not numbers
};
// The sum of the totals with tax (not of the remaining amounts).
Total totalWithTax(const std::vector<Invoice>& invoices);

} // namespace UnpaidInvoicesSummary
