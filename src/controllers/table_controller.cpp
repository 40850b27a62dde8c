#include "controllers/table_controller.h"

#include "core/app_error.h"
#include "core/number_text.h"
#include "controllers/vat_controller.h"
#include "core/controller_registry.h"

#include <algorithm>

namespace {

// A line's total without tax; an empty total (no price yet) counts 0.
double totalWithoutTax(const ArticleLine& line) {
    const QString& total = line.totalPrice.value();
    return total.isEmpty() ? 0 : NumberText::parseNumber(total);
}

} // namespace

TableController::TableController(ControllerRegistry& registry) : TableController(registry.get<VatController>()) {}

void TableController::addRow(GridRowPtr row, ArticleLinePtr line, bool notify) {
    m_rows.push_back(std::move(row));
    m_lines.push_back(std::move(line));
    if (notify)
        notifyListeners();
}

void TableController::removeRow(const ArticleLinePtr& line) {
    const auto found = std::find(m_lines.begin(), m_lines.end(), line);
    if (found == m_lines.end())
        return;
    Q_ASSERT(line->rowIndex >= 0 && line->rowIndex < static_cast<int>(m_rows.size()));
    m_rows.erase(m_rows.begin() + line->rowIndex);
    m_lines.erase(found);
    notifyListeners();
}

void TableController::insertRowAfterLine(const ArticleLinePtr& line, ArticleLinePtr added, GridRowPtr row) {
    const auto rowPosition = std::min<std::size_t>(line->rowIndex + 1, m_rows.size());
    m_rows.insert(m_rows.begin() + rowPosition, std::move(row));
    const auto found = std::find(m_lines.begin(), m_lines.end(), line);
    const auto linePosition = found == m_lines.end() ? m_lines.begin() : found + 1;
    m_lines.insert(linePosition, std::move(added));
    notifyListeners();
}

void TableController::resetRowsId() {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_lines[i]->rowIndex = static_cast<int>(i);
}

void TableController::resetLinesId() {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->lineId = static_cast<int>(i) + 1;
}

int TableController::nextLineId() const {
    return m_lines.empty() ? 1 : m_lines.back()->lineId + 1;
}

ArticleLinePtr TableController::getLineById(int id) const {
    const auto found =
        std::find_if(m_lines.begin(), m_lines.end(), [id](const ArticleLinePtr& line) { return line->lineId == id; });
    if (found == m_lines.end())
        throw AppError(QStringLiteral("Aucune ligne de la facture ne porte le numéro %1").arg(id));
    return *found;
}

ArticleLinePtr TableController::getLastLineForBarCode() const {
    if (m_lines.empty() || m_lines.back()->articleId)
        return nullptr;
    return m_lines.back();
}

bool TableController::isEmpty() const {
    return std::none_of(m_lines.begin(), m_lines.end(),
                        [](const ArticleLinePtr& line) { return line->articleId.has_value(); });
}

void TableController::updateLine(ArticleLine& line, const Article& article) {
    line.updateFromArticle(article);
    updatePrices();
}

void TableController::updateLineTotalHT(ArticleLine& line) {
    line.updateUnitPriceDiscount();
    line.updateTotalHt();
    line.updateQuantity();
    updatePrices();
}

void TableController::updatePrices() {
    _updateTotalPriceHT();
    notifyListeners();
    _updateTotalPriceTTC();
    notifyListeners();
    _updateTotalVat();
    notifyListeners();
    notifyListeners();
}

VatTotals TableController::sumPerVat(const std::function<double(const ArticleLine&)>& amountOf) const {
    VatTotals totals;
    for (const Vat& vat : m_vats.vats()) {
        double sum = 0;
        for (const ArticleLinePtr& line : m_lines) {
            if (line->vat.value() == vat)
                sum += amountOf(*line);
        }
        totals.append(vat, sum);
    }
    return totals;
}

void TableController::_updateTotalPriceHT() {
    m_totalPriceHT = sumPerVat(totalWithoutTax);
}

void TableController::_updateTotalPriceTTC() {
    double sum = 0;
    for (const ArticleLinePtr& line : m_lines)
        sum += line->totalPriceTTC;
    m_totalPriceTTC = sum;
}

void TableController::_updateTotalVat() {
    // Each line is taxed at its own VAT's rate (the table's entry only groups by code).
    m_totalVat = sumPerVat([](const ArticleLine& line) {
        return totalWithoutTax(line) * (NumberText::parseNumber(line.vat.value().rate) / 100);
    });
}

void TableController::reset() {
    m_rows.clear();
    m_lines.clear();
    m_headerCells.clear();
    m_totalPriceTTC = 0;
    m_totalVat = {};
    m_totalPriceHT = {};
    notifyListeners();
}

void TableController::resetTable() {
    m_rows.clear();
    m_lines.clear();
    Q_EMIT tableCleared();
}

TableController::CancelledLine TableController::cancelLine(const ArticleLinePtr& line, const RowFactory& makeRow) {
    // A deleted line and its delete line stay as they are for good: there is no way back.
    if (!line->isOrdinary())
        throw AppError(QStringLiteral("Cette ligne est déjà supprimée"));
    // A quantity typed but not confirmed would otherwise leave the copy's totals on the old
    // quantity while the delete line negates the new one, and the invoice would not net to zero.
    line->updateUnitPriceDiscount();
    line->updateTotalHt();
    line->updateQuantity();

    ArticleLinePtr copy = ArticleLine::fromArticleLine(*line, nextLineId());
    copy->rowIndex += 1;
    ArticleLinePtr deleteLine = copy->createDeleteLine(nextLineId(), copy->rowIndex + 1);
    copy->deletedByLineId = deleteLine->lineId;
    // Both rows are built before the table changes, so a failing factory leaves it whole.
    GridRowPtr copyRow = makeRow(copy);
    GridRowPtr deleteLineRow = makeRow(deleteLine);

    insertRowAfterLine(line, copy, std::move(copyRow));
    insertRowAfterLine(copy, deleteLine, std::move(deleteLineRow));
    removeRow(line);
    resetLinesId();
    resetRowsId();
    // Marked with the delete line's final number before the totals, which may fail.
    copy->deletedByLineId = deleteLine->lineId;
    updatePrices();
    return {copy, deleteLine};
}
