#pragma once

#include "controllers/table_controller.h"
#include "models/article_line.h"
#include "models/generic_line.h"

#include <QString>

#include <functional>
#include <optional>

class ControllerRegistry;
class FocusHandle;
class LineCell;
class QWidget;

// What TableService::addNewLine adds.
struct NewTableLine {
    // A line of a saved pending invoice to rebuild; without it the line is fresh.
    std::optional<InvoicePendingLine> invoicePendingLine;
    // Whether the table's watchers are told.
    bool notify = true;
};

// Builds the cells of the invoice grid's rows, gives each line its keys, adds lines and carries
// out the deletion of a line. Holds no state of its own: make one whenever it is needed. The
// controllers are reached through the registry, and dialogs open over the main window
// (DialogController::mainWindow).
class TableService final {
public:
    using NewLine = NewTableLine;

    explicit TableService(ControllerRegistry& registry);

    // Appends one line to the table (InvoiceLines::append): the grid draws its row. Returns the
    // line added. Example: addNewLine({.invoicePendingLine = std::nullopt, .notify = false}).
    ArticleLinePtr addNewLine(const NewLine& options = {});

    // Puts the line in the focus order (InvoiceLines::putInFocusOrder).
    void assignNodes(const ArticleLinePtr& line);

    // The nine cells of one row of the grid, for `row`, which owns them and gives them the line
    // they show.
    std::vector<LineCell*> createRowCells(QWidget* row);

    // Asks for confirmation, then deletes the line. Nothing happens for an empty line. After a
    // cancel the focus goes back to `returnFocusTo` (the cell that had it).
    void showDeleteDialog(const ArticleLinePtr& line, FocusHandle* returnFocusTo = nullptr);

    // A confirmed deletion: the line becomes a grey deleted copy followed by its grey delete
    // line, the table is renumbered and its totals recomputed, an editable line is added when
    // the delete line ends the table, the focus order is rebuilt and the last line takes the
    // focus. A format error in the line's cells refuses the deletion with a message.
    // Returns whether the line was deleted. Takes its own reference to the line: one that
    // points into the table would move under it while rows are inserted.
    bool insertDeleteLineAfterLine(ArticleLinePtr line);

private:
    // The nine cells of a row, one builder per column, each parented to `row`.
    LineCell* _articleCodeField(QWidget* row);
    LineCell* _articleNameField(QWidget* row);
    LineCell* _salesPackageField(QWidget* row);
    LineCell* _quantityField(QWidget* row);
    LineCell* _totalQuantityField(QWidget* row);
    LineCell* _unitPriceField(QWidget* row);
    LineCell* _unitPriceDiscountField(QWidget* row);
    LineCell* _totalPriceField(QWidget* row);
    LineCell* _vatRateField(QWidget* row);

    // Enter in the article code / name cell with a text: the article search takes over here.
    void _showArticleDialog(const QString& query, const ArticleLinePtr& line);
    // Enter in an empty article name cell: the "an article is required" notice goes here.
    void _showArticleNeededDialog();

    using EnterHandler = void (TableService::*)(const ArticleLinePtr& line);
    // Enter in a cell: runs `handler` for the cell's line on a service of its own, since the
    // cell outlives this one.
    std::function<void(const ArticleLinePtr&)> _enterAction(EnterHandler handler);
    // The keys of every editable cell: Up and Down go to the previous and next line, Delete
    // asks to delete the line. Held keys act once, but stay used up: Delete never erases a
    // character of a cell.
    std::function<KeyResult(const ArticleLinePtr&, FocusHandle&, const QKeyEvent&)> _lineKeys();

    void onArticleCodeEnter(const ArticleLinePtr& line);
    void onArticleNameEnter(const ArticleLinePtr& line);
    void onUnitPriceEnter(const ArticleLinePtr& line);
    void onQuantityEnter(const ArticleLinePtr& line);

    ControllerRegistry& m_registry;
};
