#pragma once

#include "models/vat.h"

#include <optional>
#include <utility>
#include <vector>

// Amounts per VAT, in the order of the VAT table (the order the totals are shown in).
// Keys compare by VAT code, like Vat itself.
class VatTotals final {
public:
    using Entry = std::pair<Vat, double>;

    // Adds a VAT at the end; the caller adds each VAT once.
    void append(const Vat& vat, double amount) { m_entries.emplace_back(vat, amount); }

    // The amount of the VAT with this code, absent when the VAT is not in the totals.
    std::optional<double> value(const Vat& vat) const {
        for (const Entry& entry : m_entries) {
            if (entry.first == vat)
                return entry.second;
        }
        return std::nullopt;
    }

    const std::vector<Entry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

    friend bool operator==(const VatTotals&, const VatTotals&) = default;

private:
    std::vector<Entry> m_entries;
};
