#pragma once

#include <QString>

#include <array>
#include <cmath>
#include <vector>

// The nine columns of the invoice grid. Widths are fractions of W, 80% of the window width;
// the header cells are a little wider than the grid's last column.
namespace GridColumns {

inline constexpr int count = 9;
inline constexpr double windowShare = 0.8;
inline constexpr std::array<double, count> headerFractions{0.1, 0.3, 0.06, 0.1, 0.08, 0.1, 0.1, 0.1, 0.04};
inline constexpr std::array<double, count> cellFractions{0.1, 0.3, 0.06, 0.1, 0.08, 0.1, 0.1, 0.1, 0.03};

inline const std::array<QString, count>& titles() {
    static const std::array<QString, count> texts{
        QStringLiteral("Réf. Art."), QStringLiteral("Désignation"), QStringLiteral("C.V"),
        QStringLiteral("Qté"),       QStringLiteral("Qté total"),   QStringLiteral("PU"),
        QStringLiteral("PU Net"),    QStringLiteral("Total HT"),    QStringLiteral("T.V.A")};
    return texts;
}

// Pixel widths of the grid's cells for a window of this width.
inline std::vector<int> cellWidths(int windowWidth) {
    std::vector<int> widths;
    for (double fraction : cellFractions)
        widths.push_back(int(std::floor(windowWidth * windowShare * fraction)));
    return widths;
}

// Pixel widths of the header cells for a window of this width.
inline std::vector<int> headerWidths(int windowWidth) {
    std::vector<int> widths;
    for (double fraction : headerFractions)
        widths.push_back(int(windowWidth * windowShare * fraction));
    return widths;
}

} // namespace GridColumns
