#pragma once

#include "core/money.h"

#include <QString>

#include <array>

// The cash drawer counted at closing: how many notes and coins of each denomination, from the
// 500 € note down to the 1 cent coin, and what they come to, exact to the cent.
class DrawerCount final {
public:
    static constexpr int denominationCount = 15;
    // The most of one denomination a count may hold: far more than a drawer can, and small
    // enough that the sum stays exact.
    static constexpr int maximumCount = 99'999;

    // The denominations, largest first: notes of 500 € to 5 €, then coins of 2 € to 0.01 €.
    static const std::array<Money, denominationCount>& denominations();
    static bool isNote(int index);
    // "Billet de 500 €", "Pièce de 2 €", "Pièce de 0.50 €".
    static QString denominationLabel(int index);

    int count(int index) const { return m_counts.at(index); }
    // Clamped to 0 .. maximumCount.
    void setCount(int index, int count);

    Money lineTotal(int index) const;
    Money total() const;
    bool isEmpty() const;

    bool operator==(const DrawerCount&) const = default;

private:
    std::array<int, denominationCount> m_counts{};
};
