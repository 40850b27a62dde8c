/*
 * Computes an invoice line's amounts as a chain: quantity and package give the units, unit price
 * and rebate give the net price, both give the total without tax, and that total with the VAT rate
 * gives the total with tax. Each step reads values stored earlier, so the net price must be
 * refreshed before the total. The same code builds copies and cancelling lines, and passes the
 * focus requests of the cells on to one shared signal object.
 */
#include "models/article_line.h"

#include "core/number_text.h"
#include "services/rebate_service.h"

#include <algorithm>

ArticleLine::ArticleLine(int lineId, int rowIndex, std::optional<qint64> articleId, std::optional<Rebate> rebate)
    : rowIndex(rowIndex), lineId(lineId), articleId(articleId), rebate(std::move(rebate)) {}

ArticleLine::CellFocus& ArticleLine::cellFocus() {
    if (!m_cellFocus) {
        m_cellFocus = std::make_unique<CellFocus>();
        for (FocusHandle* handle : m_cellFocus->all())
            handle->setRequestListener(this);
    }
    return *m_cellFocus;
}

// Pointers obtained earlier from nodes() dangle once the handles are dropped. A pending request
// keeps them alive, since new handles would not remember it.
void ArticleLine::releaseIdleFocus() {
    if (!m_cellFocus)
        return;
    const auto handles = m_cellFocus->all();
    if (std::none_of(handles.begin(), handles.end(),
                     [](const FocusHandle* handle) { return handle->hasFocus() || handle->isFocusPending(); }))
        m_cellFocus.reset();
}

// Without a signal object, or after it is destroyed (the QPointer is then null), the request is
// dropped.
void ArticleLine::focusRequested() {
    // Frozen lines take no focus.
    if (m_focusRequests && isOrdinary())
        Q_EMIT m_focusRequests->focusRequested(*this);
}

// The rebate and the deletion marks are not carried over, so a copy starts as an ordinary line
// whose net price already includes any rebate.
void ArticleLine::copyValuesFrom(const ArticleLine& other) {
    vat.setValue(other.vat.value());
    salesPackage.setValue(other.salesPackage.value());
    totalQuantity.setValue(other.totalQuantity.value());
    articleCodeBuffer.setText(other.articleCodeBuffer.text());
    articleNameBuffer.setText(other.articleNameBuffer.text());
    quantityBuffer.setText(other.quantityBuffer.text());
    unitPriceBuffer.setText(other.unitPriceBuffer.text());
    unitPriceDiscount.setValue(other.unitPriceDiscount.value());
    totalPrice.setValue(other.totalPrice.value());
    totalPriceTTC = other.totalPriceTTC;
}

ArticleLinePtr ArticleLine::fromArticleLine(const ArticleLine& line, int lineId) {
    auto copy = std::make_shared<ArticleLine>(lineId, line.rowIndex, line.articleId);
    copy->copyValuesFrom(line);
    return copy;
}

ArticleLinePtr ArticleLine::fromInvoicePendingLine(const std::optional<Rebate>& rebate,
                                                   const InvoicePendingLine& pendingLine, int lineId, int rowIndex) {
    auto line = std::make_shared<ArticleLine>(lineId, rowIndex, pendingLine.articleId, rebate);
    line->articleCodeBuffer.setText(pendingLine.articleCode);
    line->articleNameBuffer.setText(pendingLine.articleName);
    line->quantityBuffer.setText(pendingLine.quantity);
    line->unitPriceBuffer.setText(pendingLine.unitPriceWithoutTax);
    line->totalPrice.setValue(pendingLine.totalWithoutTax);
    line->salesPackage.setValue(pendingLine.articlePackaging);
    line->vat.setValue(pendingLine.vat);
    // The steps below read the package, VAT, price and quantity, so those are all set first.
    line->updateQuantity();
    line->updateUnitPriceDiscount();
    line->updateTotalHt();
    line->updateTotalPriceTTC();
    return line;
}

void ArticleLine::updateFromArticle(const Article& article) {
    // Read before anything else is set: an id that throws leaves the line as it was.
    articleId = NumberText::parseInteger(article.id);
    articleCodeBuffer.setText(article.code);
    articleNameBuffer.setText(article.name);
    unitPriceBuffer.setText(article.price);
    salesPackage.setValue(article.salesPackaging);
    vat.setValue(article.vat);
    updateQuantity();
    updateUnitPriceDiscount();
    updateTotalHt();
}

// A quantity text of "3" with a package of 6 gives 18, and "-3" gives -18.
qint64 ArticleLine::quantityTimesPackage() const {
    return NumberText::parseInteger(quantityBuffer.text()) * salesPackage.value();
}

void ArticleLine::updateQuantity() {
    totalQuantity.setValue(quantityTimesPackage());
}

void ArticleLine::updateUnitPriceDiscount() {
    if (rebate)
        unitPriceDiscount.setValue(RebateService::applyRebate(unitPriceBuffer.text(), *rebate));
    else
        unitPriceDiscount.setValue(unitPriceBuffer.text());
}

void ArticleLine::updateTotalHt() {
    const QString& net = unitPriceDiscount.value();
    const double unitPrice = net.isEmpty() ? 0 : NumberText::parseNumber(net);
    // The integer product first, then one floating multiplication.
    const qint64 units = quantityTimesPackage();
    // A net price of 2.50 for 18 units gives a total of 45, stored as text.
    totalPrice.setValue(NumberText::twoDecimals(unitPrice * static_cast<double>(units)));
    updateTotalPriceTTC();
}

void ArticleLine::updateTotalPriceTTC() {
    if (totalPrice.value().isEmpty()) {
        totalPriceTTC = 0;
        return;
    }
    // The tax is based on the rounded total, not on the exact product: 45 at a rate of 20 gives 45
    // + 45 * 0.2 = 54.
    const double withoutTax = NumberText::parseNumber(totalPrice.value());
    const double rate = NumberText::parseNumber(vat.value().rate);
    totalPriceTTC = withoutTax + withoutTax * (rate / 100);
}

ArticleLinePtr ArticleLine::createDeleteLine(int lineId, int rowIndex) const {
    auto deleteLine = std::make_shared<ArticleLine>(lineId, rowIndex, articleId);
    deleteLine->copyValuesFrom(*this);
    deleteLine->isDeleteLine = true;
    // Only the quantity and totals are recomputed. The copy has no rebate, so calling
    // updateUnitPriceDiscount here would replace the net price with the full one, and the line
    // would no longer cancel the original. A quantity of 3 with a total of 45 becomes -3 and -45.
    deleteLine->inverseQuantity();
    deleteLine->updateQuantity();
    deleteLine->updateTotalHt();
    return deleteLine;
}

void ArticleLine::inverseQuantity() {
    const QString& quantity = quantityBuffer.text();
    if (quantity.isEmpty())
        return;
    // An integer text: exact, so the general number-text rules do not apply.
    quantityBuffer.setText(QString::number(-NumberText::parseInteger(quantity)));
}

// The quantity is not tested, because a new line already holds "1" there and would never count as
// empty.
bool ArticleLine::isEmpty() const {
    return articleCodeBuffer.text().isEmpty() && articleNameBuffer.text().isEmpty() &&
           unitPriceBuffer.text().isEmpty();
}

// The deleted state is tested first, so it wins over isDeleteLine. The order of the four cells
// gives the positions that focusedNode returns.
std::vector<FocusHandle*> ArticleLine::nodesOf(CellFocus& focus) const {
    if (isDeleted())
        return {};
    if (isDeleteLine)
        return {&focus.deleteLine};
    return {&focus.articleCode, &focus.articleName, &focus.quantity, &focus.unitPrice};
}

std::vector<FocusHandle*> ArticleLine::nodes() { return nodesOf(cellFocus()); }

// Mirrors the cases of nodesOf without creating handles; the two must change together.
int ArticleLine::nodeCount() const {
    if (isDeleted())
        return 0;
    return isDeleteLine ? 1 : 4;
}

int ArticleLine::focusedNode() const {
    // Handles not made yet have no focus.
    if (!m_cellFocus)
        return -1;
    // A handle outside this line's current nodes is not searched, so its focus also gives -1.
    const std::vector<FocusHandle*> handles = nodesOf(*m_cellFocus);
    const auto focused =
        std::find_if(handles.begin(), handles.end(), [](const FocusHandle* handle) { return handle->hasFocus(); });
    return focused == handles.end() ? -1 : int(focused - handles.begin());
}

QString ArticleLine::toString() const {
    return QStringList{articleCodeBuffer.text(), articleNameBuffer.text(), unitPriceBuffer.text(),
                       quantityBuffer.text()}
        .join(QStringLiteral(" - "));
}
