#pragma once

#include "core/focus_handle.h"
#include "models/article.h"
#include "models/generic_line.h"
#include "models/rebate.h"
#include "models/vat.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// A value of a line, read and set like an observable value but without one: a line is a light
// value, so the grid redraws the lines it shows when the table tells it that they changed, and
// an edited cell writes straight into its line.
template <typename T>
class LineValue final {
public:
    explicit LineValue(T value = T{}) : m_value(std::move(value)) {}
    const T& value() const { return m_value; }
    void setValue(T value) { m_value = std::move(value); }

private:
    T m_value;
};

// The text of an editable cell of a line, likewise plain.
class LineText final {
public:
    explicit LineText(QString text = {}) : m_text(std::move(text)) {}
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    void clear() { m_text.clear(); }

private:
    QString m_text;
};

class ArticleLine;

// Tells which line of a table was asked to take the focus in one of its cells: one signal for
// all the lines, where a connection per cell would cost more than the line's values.
class LineFocusRequests final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void focusRequested(const ArticleLine& line);
};

// Lines are shared: the table holds them, and so do the grid cells bound to them and the article
// search or barcode answer that fills one later; a line dropped from the table stays valid for
// them. The keys of a line's cells (Up, Down, Delete) are handled by the grid's cells, not by
// a handler in each focus handle of every line.
using ArticleLinePtr = std::shared_ptr<ArticleLine>;

// One line of the invoice being entered, with the arithmetic of its amounts.
//
// Three kinds: an ordinary line (editable), a deleted line (deletedByLineId set: a frozen copy of
// a line the cashier deleted) and a delete line (isDeleteLine: the frozen copy with the quantity
// negated, cancelling the deleted line). The fields are public because the grid's cells read and
// write them directly; amounts are texts or doubles exactly as the rounding rules need them.
// Every field is a plain value; the five focus handles (QObjects) exist only while the line is
// shown or one of its cells has or is asked to take the focus.
//
// The update operations throw AppError (format error) on a text that cannot be read; whatever
// an earlier step of the same recomputation set keeps its new value, later values keep their old.
// Its focus handles listen to it, so a line is neither copied nor moved: copies are made
// explicitly with fromArticleLine.
class ArticleLine final : private FocusRequestListener {
public:
    ArticleLine(int lineId, int rowIndex, std::optional<qint64> articleId = std::nullopt,
                std::optional<Rebate> rebate = std::nullopt);
    ArticleLine(const ArticleLine&) = delete;
    ArticleLine& operator=(const ArticleLine&) = delete;

    // A copy of `line` under a new lineId: same rowIndex and articleId, no rebate, every value
    // carried over as it is (nothing recomputed).
    static ArticleLinePtr fromArticleLine(const ArticleLine& line, int lineId);
    // A line rebuilt from a line of a saved pending invoice, then fully recomputed, so the
    // stored total is replaced by the recomputed one.
    static ArticleLinePtr fromInvoicePendingLine(const std::optional<Rebate>& rebate,
                                                 const InvoicePendingLine& pendingLine, int lineId, int rowIndex);

    // Fills the line from a catalogue article (the quantity text is kept) and recomputes it.
    void updateFromArticle(const Article& article);
    // totalQuantity = quantity text as an integer * salesPackage.
    void updateQuantity();
    // unitPriceDiscount = the unit price text, after the rebate when there is one.
    void updateUnitPriceDiscount();
    // totalPrice = two-decimal form of net unit price * (quantity * sales package); then
    // updateTotalPriceTTC. An empty net unit price counts as 0.
    void updateTotalHt();
    // totalPriceTTC = h + h * rate / 100 with h the total read back from its text; 0 when the
    // total is empty. Not rounded.
    void updateTotalPriceTTC();

    // The delete line cancelling this line: same prices, negated quantity, so its totals are
    // the exact negation of this line's (floating negation is exact and both roundings are
    // symmetric around zero).
    ArticleLinePtr createDeleteLine(int lineId, int rowIndex) const;
    // Negates a non-empty quantity text ("3" <-> "-3").
    void inverseQuantity();

    // True when the article code, name and unit price texts are all empty.
    bool isEmpty() const;
    bool isDeleted() const { return deletedByLineId.has_value(); }
    bool isOrdinary() const { return !isDeleted() && !isDeleteLine; }
    // The focus handles of the line's cells. They are made when first asked for and dropped by
    // releaseIdleFocus, so that a line out of view holds no QObject.
    FocusHandle& articleCodeFocus() { return cellFocus().articleCode; }
    FocusHandle& articleNameFocus() { return cellFocus().articleName; }
    FocusHandle& quantityFocus() { return cellFocus().quantity; }
    FocusHandle& unitPriceFocus() { return cellFocus().unitPrice; }
    FocusHandle& deleteLineFocus() { return cellFocus().deleteLine; }
    // The focus handles this line puts in the grid's focus order: the four editable cells of an
    // ordinary line, the single handle of a delete line, none for a deleted line.
    std::vector<FocusHandle*> nodes();
    // How many handles nodes() gives, without making them.
    int nodeCount() const;
    // Position in nodes() of the handle that has the focus; -1 when none has it.
    int focusedNode() const;
    // Drops the handles when none has the focus or a pending request: made again, they are as
    // they were. The grid calls it when a row stops showing the line.
    void releaseIdleFocus();
    // Where the focus requests of an ordinary line's cells are told (its table's).
    void setFocusRequests(LineFocusRequests* requests) { m_focusRequests = requests; }
    // "code - name - unit price - quantity", for console output.
    QString toString() const;

    int rowIndex;
    int lineId;
    std::optional<qint64> articleId;
    LineValue<Vat> vat{Vat{QStringLiteral("0.0"), QStringLiteral("0")}};
    LineValue<qint64> salesPackage{1};
    LineValue<qint64> totalQuantity{1};
    LineText articleCodeBuffer;
    LineText articleNameBuffer;
    LineText quantityBuffer{QStringLiteral("1")};
    LineText unitPriceBuffer;
    LineValue<QString> totalPrice;        // two-decimal form, empty until computed
    LineValue<QString> unitPriceDiscount; // net unit price, empty until computed
    double totalPriceTTC = 0;
    std::optional<Rebate> rebate;
    std::optional<int> deletedByLineId;
    bool isDeleteLine = false;

private:
    struct CellFocus {
        FocusHandle articleCode;
        FocusHandle articleName;
        FocusHandle quantity;
        FocusHandle unitPrice;
        FocusHandle deleteLine;

        std::array<FocusHandle*, 5> all() { return {&articleCode, &articleName, &quantity, &unitPrice, &deleteLine}; }
    };

    CellFocus& cellFocus();
    // The handles of nodes(), taken from `focus`.
    std::vector<FocusHandle*> nodesOf(CellFocus& focus) const;
    void focusRequested() override;
    // Takes over the values a copy carries: VAT, package, total quantity, the four cell texts
    // and the three amounts.
    void copyValuesFrom(const ArticleLine& other);
    // Quantity text as an integer * sales package, formed as an integer.
    qint64 quantityTimesPackage() const;

    QPointer<LineFocusRequests> m_focusRequests;
    std::unique_ptr<CellFocus> m_cellFocus;
};
