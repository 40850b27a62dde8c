/*
 * Turns each invoice line's texts and amounts into integer parts and keeps their sums up to date.
 * Two paths fill the same maps: the three list passes, run in order on cleared sums, or count()
 * and remove() for a single line. The part stored under a line's address is what gets subtracted
 * later, so a line that has changed since can still be taken back exactly.
 */
#include "models/invoice_sums.h"

#include "core/number_text.h"
#include "models/article_line.h"

#include <cmath>

namespace {

constexpr double centsPerEuro = 1e2;
constexpr double unitsPerEuro = 1e8;    // of the VAT and the totals with tax
constexpr double rateUnitsPerPercent = 1e4; // a rate counted to four decimals

} // namespace

InvoiceSums::Exact InvoiceSums::withoutTaxOf(const ArticleLine& line) {
    const QString& total = line.totalPrice.value();
    // Rounded because the integer cast alone would truncate: 19.99 * 100 is 1998.9999999999998 in
    // a double and must count as 1999 cents.
    return total.isEmpty() ? 0 : Exact(std::nearbyint(NumberText::parseNumber(total) * centsPerEuro));
}

InvoiceSums::Exact InvoiceSums::withTaxOf(const ArticleLine& line) {
    // The line's own h + h * r / 100 is within a rounding error of a whole number of units.
    return Exact(std::nearbyint(line.totalPriceTTC * unitsPerEuro));
}

InvoiceSums::Exact InvoiceSums::vatOf(const ArticleLine& line, Exact withoutTax) {
    const double rate = NumberText::parseNumber(line.vat.value().rate);
    // cents * (rate in 1e-4 %) = 1e-2 * 1e-6 of the amount = 1e-8 euro.
    return withoutTax * Exact(std::nearbyint(rate * rateUnitsPerPercent));
}

void InvoiceSums::add(const Part& part, int sign) {
    CodeSums& sums = m_byCode[part.vatCode];
    sums.withoutTax += sign * part.withoutTax;
    sums.vat += sign * part.vat;
    m_withTax += sign * part.withTax;
}

// Adds without taking back an earlier part, so a second pass over the same lines without clear()
// would double the sums.
void InvoiceSums::countWithoutTax(const std::vector<std::shared_ptr<ArticleLine>>& lines) {
    for (const auto& line : lines) {
        Part& part = m_parts[line.get()];
        part.vatCode = line->vat.value().code;
        part.withoutTax = withoutTaxOf(*line);
        m_byCode[part.vatCode].withoutTax += part.withoutTax;
    }
}

void InvoiceSums::countWithTax(const std::vector<std::shared_ptr<ArticleLine>>& lines) {
    for (const auto& line : lines) {
        Part& part = m_parts[line.get()];
        part.withTax = withTaxOf(*line);
        m_withTax += part.withTax;
    }
}

void InvoiceSums::countVat(const std::vector<std::shared_ptr<ArticleLine>>& lines) {
    for (const auto& line : lines) {
        Part& part = m_parts[line.get()];
        // Relies on the cents and the code that countWithoutTax stored in the part.
        part.vat = vatOf(*line, part.withoutTax);
        m_byCode[part.vatCode].vat += part.vat;
    }
}

void InvoiceSums::count(const ArticleLine& line) {
    Part part;
    part.vatCode = line.vat.value().code;
    part.withoutTax = withoutTaxOf(line);
    part.withTax = withTaxOf(line);
    part.vat = vatOf(line, part.withoutTax);
    // All texts are read by now, so a throw above leaves the old part counted. It must go before
    // the emplace below, which would keep an existing entry.
    remove(line);
    add(part, +1);
    m_parts.emplace(&line, std::move(part));
}

void InvoiceSums::remove(const ArticleLine& line) {
    const auto found = m_parts.find(&line);
    if (found == m_parts.end())
        return;
    add(found->second, -1);
    m_parts.erase(found);
}

void InvoiceSums::clear() {
    m_parts.clear();
    m_byCode.clear();
    m_withTax = 0;
    m_stale = false;
}

VatTotals InvoiceSums::withoutTax(const std::vector<Vat>& vats) const {
    VatTotals totals;
    // value() yields zero sums for an unknown code without inserting it, as operator[] would.
    for (const Vat& vat : vats)
        totals.append(vat, double(m_byCode.value(vat.code).withoutTax) / centsPerEuro);
    return totals;
}

VatTotals InvoiceSums::vat(const std::vector<Vat>& vats) const {
    VatTotals totals;
    for (const Vat& vat : vats)
        totals.append(vat, double(m_byCode.value(vat.code).vat) / unitsPerEuro);
    return totals;
}

double InvoiceSums::withTax() const { return double(m_withTax) / unitsPerEuro; }
