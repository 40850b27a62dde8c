#pragma once

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

// The nine columns of the invoice grid. Widths are fractions of W, 80% of the window width (or
// less, when the grid is given less); the header cells are a little wider than the grid's last
// column.
namespace GridColumns {

inline constexpr int count = 9;
inline constexpr double windowShare = 0.8;
inline constexpr std::array<double, count> headerFractions{0.1, 0.3, 0.06, 0.1, 0.08, 0.1, 0.1, 0.1, 0.04};
inline constexpr std::array<double, count> cellFractions{0.1, 0.3, 0.06, 0.1, 0.08, 0.1, 0.1, 0.1, 0.03};

// The header row's share of W, its widest part.
inline constexpr double headerShare = std::accumulate(headerFractions.begin(), headerFractions.end(), 0.0);

inline const std::array<QString, count>& titles() {
    static const std::array<QString, count> texts{
        QStringLiteral("Réf. Art."), QStringLiteral("Désignation"), QStringLiteral("C.V"),
        QStringLiteral("Qté"),       QStringLiteral("Qté total"),   QStringLiteral("PU"),
        QStringLiteral("PU Net"),    QStringLiteral("Total HT"),    QStringLiteral("T.V.A")};
    return texts;
}

// W for a window of this width and a grid given `gridWidth` pixels: 80% of the window, unless
// the header row would then be wider than the grid (a narrow window, where the side column keeps
// its minimum width): the columns then share what the grid has.
inline double baseWidth(int windowWidth, int gridWidth) {
    return std::min(windowWidth * windowShare, gridWidth / headerShare);
}

// Pixel widths of the grid's cells for this W.
inline std::vector<int> cellWidths(double base) {
    std::vector<int> widths;
    for (double fraction : cellFractions)
        widths.push_back(int(std::floor(base * fraction)));
    return widths;
}

// Pixel widths of the header cells for this W.
inline std::vector<int> headerWidths(double base) {
    std::vector<int> widths;
    for (double fraction : headerFractions)
        widths.push_back(int(base * fraction));
    return widths;
}

} // namespace GridColumns
