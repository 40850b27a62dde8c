/*
 * Keeps the invoice lines and, beside them, running sums from which the shown totals are
 * published. Lines enter through admit() and leave through takeOut(), which keep the sums in step;
 * an edited line goes through recount() and then publishTotals(). When a line's text cannot be
 * counted, the sums are marked stale and the next publishTotals() rebuilds them from all the lines
 * in updatePrices().
 */
#include "controllers/table_controller.h"

#include "core/app_error.h"
#include "controllers/vat_controller.h"
#include "core/controller_registry.h"

#include <algorithm>

TableController::TableController(ControllerRegistry& registry) : TableController(registry.get<VatController>()) {}

void TableController::addRow(ArticleLinePtr line, bool notify) {
    m_lines.push_back(std::move(line));
    // Reached through the vector because `line` has been moved from.
    admit(*m_lines.back());
    if (notify)
        notifyListeners();
}

void TableController::removeRow(const ArticleLinePtr& line) {
    if (takeOut(line))
        notifyListeners();
}

void TableController::insertRowAfterLine(const ArticleLinePtr& line, ArticleLinePtr added) {
    putAfter(line, std::move(added));
    notifyListeners();
}

bool TableController::takeOut(const ArticleLinePtr& line) {
    const auto found = std::find(m_lines.begin(), m_lines.end(), line);
    if (found == m_lines.end())
        return false;
    // Before the erase: `line` may refer to the very element that is erased.
    m_sums.remove(*line);
    m_lines.erase(found);
    return true;
}

void TableController::putAfter(const ArticleLinePtr& line, ArticleLinePtr added) {
    const auto found = std::find(m_lines.begin(), m_lines.end(), line);
    // When the line is found, the position is the one just after it, which is the end of the table
    // for the last line.
    const auto position = found == m_lines.end() ? m_lines.begin() : found + 1;
    const auto inserted = m_lines.insert(position, std::move(added));
    admit(**inserted);
}

void TableController::admit(ArticleLine& line) {
    line.setFocusRequests(&m_lineFocusRequests);
    // Not shown yet: the shown totals change only when they are recomputed.
    try {
        m_sums.count(line);
    } catch (const AppError&) {
        // A line with an unreadable text still enters the table; the error comes out at the next
        // recomputation instead.
        m_sums.markStale();
    }
}

void TableController::resetRowsId() {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->rowIndex = static_cast<int>(i);
}

void TableController::resetLinesId() {
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->lineId = static_cast<int>(i) + 1;
}

int TableController::nextLineId() const {
    // Based on the last line, not on the highest number, so it relies on the lines being numbered
    // in order: a last lineId of 4 gives 5.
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
    // The line must hold its new values before it is recounted, and the sums must be up to date
    // before they are published.
    recount(line);
    publishTotals();
}

void TableController::updateLineTotalHT(ArticleLine& line) {
    line.updateUnitPriceDiscount();
    line.updateTotalHt();
    line.updateQuantity();
    recount(line);
    publishTotals();
}

void TableController::recount(const ArticleLine& line) {
    // Stale sums are rebuilt from all the lines later, so adjusting one line's part would be
    // wasted.
    if (m_sums.isStale())
        return;
    try {
        m_sums.count(line);
    } catch (const AppError&) {
        // The full recomputation meets the same text and stops where the totals require.
        m_sums.markStale();
    }
}

void TableController::publishTotals() {
    if (m_sums.isStale()) {
        // updatePrices() tells the watchers itself; going on from here would tell them twice.
        updatePrices();
        return;
    }
    const std::vector<Vat>& vats = m_vats.vats();
    m_totalPriceHT = m_sums.withoutTax(vats);
    m_totalPriceTTC = m_sums.withTax();
    m_totalVat = m_sums.vat(vats);
    notifyListeners();
}

void TableController::updatePrices() {
    const std::vector<Vat>& vats = m_vats.vats();
    // Counted apart, so that m_sums is replaced only once all three passes have succeeded.
    InvoiceSums recounted;
    try {
        recounted.countWithoutTax(m_lines);
        m_totalPriceHT = recounted.withoutTax(vats);
        // Each shown total is replaced right after its own pass: an error met here leaves the new
        // totals without tax beside the old total with tax and the old VAT.
        recounted.countWithTax(m_lines);
        m_totalPriceTTC = recounted.withTax();
        recounted.countVat(m_lines);
        m_totalVat = recounted.vat(vats);
    } catch (const AppError&) {
        // Makes the next publishTotals() recompute everything instead of publishing sums that miss
        // a line.
        m_sums.markStale();
        notifyListeners();
        throw;
    }
    m_sums = std::move(recounted);
    notifyListeners();
}

void TableController::reset() {
    m_lines.clear();
    m_sums.clear();
    m_totalPriceTTC = 0;
    m_totalVat = {};
    m_totalPriceHT = {};
    notifyListeners();
}

void TableController::resetTable() {
    m_lines.clear();
    // Emptied with the lines, so that the lines loaded next are not added to those of the previous
    // invoice.
    m_sums.clear();
    Q_EMIT tableCleared();
}

TableController::CancelledLine TableController::cancelLine(const ArticleLinePtr& line) {
    // A deleted line and its delete line stay as they are for good: there is no way back.
    if (!line->isOrdinary())
        throw AppError(QStringLiteral("Cette ligne est déjà supprimée"));
    // A quantity typed but not confirmed would otherwise leave the copy's totals on the old
    // quantity while the delete line negates the new one, and the invoice would not net to zero.
    line->updateUnitPriceDiscount();
    line->updateTotalHt();
    line->updateQuantity();
    recount(*line);

    ArticleLinePtr copy = ArticleLine::fromArticleLine(*line, nextLineId());
    copy->rowIndex += 1;
    ArticleLinePtr deleteLine = copy->createDeleteLine(nextLineId(), copy->rowIndex + 1);
    copy->deletedByLineId = deleteLine->lineId;

    // One change for the watchers: the replacement, renumbering and totals are told together.
    putAfter(line, copy);
    putAfter(copy, deleteLine);
    takeOut(line);
    resetLinesId();
    resetRowsId();
    // Marked with the delete line's final number before the totals, which may fail.
    copy->deletedByLineId = deleteLine->lineId;
    publishTotals();
    return {copy, deleteLine};
}
