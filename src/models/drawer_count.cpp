/*
 * Values a counted cash drawer from a fixed table of denominations. Each count sits at the index
 * of its denomination, so reordering the table changes what the stored counts mean.
 */
#include "models/drawer_count.h"

#include <algorithm>

namespace {

// Indexes 0 to 6 are the notes and index 7 is the 2 € coin; this must follow any change to the
// table.
constexpr int noteCount = 7;

} // namespace

const std::array<Money, DrawerCount::denominationCount>& DrawerCount::denominations() {
    static const std::array<Money, denominationCount> values{
        Money::fromCents(50000), Money::fromCents(20000), Money::fromCents(10000), Money::fromCents(5000),
        Money::fromCents(2000),  Money::fromCents(1000),  Money::fromCents(500),   Money::fromCents(200),
        Money::fromCents(100),   Money::fromCents(50),    Money::fromCents(20),    Money::fromCents(10),
        Money::fromCents(5),     Money::fromCents(2),     Money::fromCents(1),
    };
    return values;
}

bool DrawerCount::isNote(int index) { return index < noteCount; }

QString DrawerCount::denominationLabel(int index) {
    const Money value = denominations().at(index);
    // Whole euros without their cents, as printed on the note or the coin.
    const QString amount = value.cents() % 100 == 0 ? QString::number(value.cents() / 100) : value.twoDecimals();
    return (isNote(index) ? QStringLiteral("Billet de ") : QStringLiteral("Pièce de ")) + amount + QStringLiteral(" €");
}

// Out-of-range counts are adjusted silently, -3 to 0 for instance, whereas a bad index makes at()
// throw.
void DrawerCount::setCount(int index, int count) { m_counts.at(index) = std::clamp(count, 0, maximumCount); }

Money DrawerCount::lineTotal(int index) const {
    // Computed in whole cents: three 20 € notes give 2000 × 3 = 6000. The largest line, 50000 ×
    // 99999 = 4999950000, needs more than 32 bits.
    return Money::fromCents(denominations().at(index).cents() * m_counts.at(index));
}

Money DrawerCount::total() const {
    Money sum;
    for (int index = 0; index < denominationCount; ++index)
        sum += lineTotal(index);
    return sum;
}

bool DrawerCount::isEmpty() const {
    return std::all_of(m_counts.begin(), m_counts.end(), [](int count) { return count == 0; });
}
