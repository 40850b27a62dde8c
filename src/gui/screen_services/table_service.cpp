/*
 * Builds the cells of the invoice grid and carries out what Enter, the arrows and Delete do in
 * them. The handlers given to the cells capture the registry and make a new TableService when they
 * run, because the cells outlive the service that built them. Enter on an article text opens the
 * search, on a quantity recomputes the line and moves on, and on a unit price recomputes it and
 * may append a line. Delete asks for confirmation, after which insertDeleteLineAfterLine changes
 * the table, rebuilds the focus order and focuses the last line.
 */
#include "gui/screen_services/table_service.h"

#include "components/dialogs/delete_line_dialog.h"
#include "components/table_cells/input_table_line.h"
#include "components/table_cells/read_only_table_cell.h"
#include "controllers/app_controller.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "controllers/focus_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "gui/screen_services/snack_bar_service.h"
#include "services/invoice_lines.h"
#include "ui_kit/modal_dialog.h"

#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace {

const QString invalidValueText = QStringLiteral("Veuillez entrer une valeur valide");
// Must name the same number as maximumQuantity: that one is compared, this one is written into the
// cell.
const QString maximumQuantityText = QStringLiteral("9999");
constexpr double maximumQuantity = 9999;

// An amount of a read-only cell: nothing while it is empty, otherwise followed by " €".
QString amountText(const QString& amount) {
    // "12.50" becomes "12.50 €", while an empty amount stays empty instead of showing a lone euro
    // sign.
    return amount.isEmpty() ? QString() : amount + QStringLiteral(" €");
}

// An integer is exact: the rules of the amount texts do not apply to it.
QString integerText(qint64 value) { return QString::number(value); }

// A quantity is a number above 0; from 9999 on it is replaced by 9999 at once.
QString validateQuantity(LineText& quantity) {
    const std::optional<double> value = NumberText::tryParseNumber(quantity.text());
    // The returned text is the message for the cashier; an empty one means the value is accepted.
    // A quantity of 0 is refused here.
    if (!value || *value <= 0)
        return invalidValueText;
    // The cap corrects the text instead of refusing it: 12000 becomes 9999 and still counts as
    // valid.
    if (*value >= maximumQuantity)
        quantity.setText(maximumQuantityText);
    return {};
}

// An empty unit price is valid; a text must read as a number (decimal point, no comma).
QString validateUnitPrice(LineText& price) {
    const QString& text = price.text();
    if (text.isEmpty() || NumberText::tryParseNumber(text))
        return {};
    return invalidValueText;
}

} // namespace

TableService::TableService(ControllerRegistry& registry) : m_registry(registry) {}

ArticleLinePtr TableService::addNewLine(const NewLine& options) {
    return InvoiceLines::append(m_registry, options.invoicePendingLine, options.notify);
}

void TableService::assignNodes(const ArticleLinePtr& line) { InvoiceLines::putInFocusOrder(m_registry, line); }

std::vector<LineCell*> TableService::createRowCells(QWidget* row) {
    // Braced initialisers are evaluated from left to right, so the cells are created in column
    // order.
    return {_articleCodeField(row),      _articleNameField(row),      _salesPackageField(row),
            _quantityField(row),         _totalQuantityField(row),    _unitPriceField(row),
            _unitPriceDiscountField(row), _totalPriceField(row),       _vatRateField(row)};
}

LineCell* TableService::_articleCodeField(QWidget* row) {
    InputTableLine::Options options;
    // These are pointers to members of ArticleLine, not to one line's data, so the cell can be
    // built before it is given the line it shows.
    options.text = &ArticleLine::articleCodeBuffer;
    options.focus = &ArticleLine::articleCodeFocus;
    options.onEnter = _enterAction(&TableService::onArticleCodeEnter);
    options.onKey = _lineKeys();
    return new InputTableLine(std::move(options), *row);
}

LineCell* TableService::_articleNameField(QWidget* row) {
    InputTableLine::Options options;
    options.text = &ArticleLine::articleNameBuffer;
    options.focus = &ArticleLine::articleNameFocus;
    options.onEnter = _enterAction(&TableService::onArticleNameEnter);
    options.onKey = _lineKeys();
    return new InputTableLine(std::move(options), *row);
}

LineCell* TableService::_salesPackageField(QWidget* row) {
    return new ReadOnlyTableCell(
        [](const ArticleLine& line) { return integerText(line.salesPackage.value()); }, Qt::AlignRight, false,
        *row);
}

LineCell* TableService::_quantityField(QWidget* row) {
    InputTableLine::Options options;
    options.alignment = Qt::AlignRight;
    options.text = &ArticleLine::quantityBuffer;
    options.focus = &ArticleLine::quantityFocus;
    options.digitsOnly = true;
    // This validator does more than judge: it also rewrites the cell's text when it caps the
    // quantity.
    options.validate = validateQuantity;
    options.onEnter = _enterAction(&TableService::onQuantityEnter);
    options.onKey = _lineKeys();
    return new InputTableLine(std::move(options), *row);
}

LineCell* TableService::_totalQuantityField(QWidget* row) {
    return new ReadOnlyTableCell(
        [](const ArticleLine& line) { return integerText(line.totalQuantity.value()); }, Qt::AlignRight, false,
        *row);
}

LineCell* TableService::_unitPriceField(QWidget* row) {
    InputTableLine::Options options;
    options.alignment = Qt::AlignRight;
    options.text = &ArticleLine::unitPriceBuffer;
    options.focus = &ArticleLine::unitPriceFocus;
    options.validate = validateUnitPrice;
    // The euro sign is a suffix, apart from the buffer, because onUnitPriceEnter parses the
    // buffer's text as a bare number.
    options.suffix = QStringLiteral("€");
    options.onEnter = _enterAction(&TableService::onUnitPriceEnter);
    options.onKey = _lineKeys();
    return new InputTableLine(std::move(options), *row);
}

LineCell* TableService::_unitPriceDiscountField(QWidget* row) {
    return new ReadOnlyTableCell(
        [](const ArticleLine& line) { return amountText(line.unitPriceDiscount.value()); }, Qt::AlignRight, false,
        *row);
}

LineCell* TableService::_totalPriceField(QWidget* row) {
    return new ReadOnlyTableCell(
        [](const ArticleLine& line) { return amountText(line.totalPrice.value()); }, Qt::AlignRight, true, *row);
}

LineCell* TableService::_vatRateField(QWidget* row) {
    return new ReadOnlyTableCell([](const ArticleLine& line) { return line.vat.value().code; }, Qt::AlignRight,
                                 false, *row);
}

std::function<void(const ArticleLinePtr&)> TableService::_enterAction(EnterHandler handler) {
    ControllerRegistry* registry = &m_registry;
    // The temporary service lives until the handler returns. That is enough, since the deletion
    // dialog's callback captures the registry and not the service.
    return [registry, handler](const ArticleLinePtr& line) { (TableService(*registry).*handler)(line); };
}

std::function<KeyResult(const ArticleLinePtr&, FocusHandle&, const QKeyEvent&)> TableService::_lineKeys() {
    ControllerRegistry* registry = &m_registry;
    return [registry](const ArticleLinePtr& line, FocusHandle& cell, const QKeyEvent& event) {
        const int key = event.key();
        // Every other key is left to the cell, so typing and Enter keep working.
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Delete)
            return KeyResult::Ignored;
        if (event.isAutoRepeat())
            return KeyResult::Handled;
        FocusController& focus = registry->get<FocusController>();
        if (key == Qt::Key_Up)
            focus.previousLine(*line);
        else if (key == Qt::Key_Down)
            focus.nextLine(*line);
        else
            TableService(*registry).showDeleteDialog(line, &cell);
        return KeyResult::Handled;
    };
}

void TableService::onArticleCodeEnter(const ArticleLinePtr& line) {
    // An empty code is no error yet: the focus goes to the name, so the article can be searched by
    // either. Only when the name is empty too does onArticleNameEnter show the notice and send the
    // focus back to the code.
    if (!line->articleCodeBuffer.text().isEmpty())
        _showArticleDialog(line->articleCodeBuffer.text(), line);
    else
        line->articleNameFocus().requestFocus();
}

void TableService::onArticleNameEnter(const ArticleLinePtr& line) {
    if (!line->articleNameBuffer.text().isEmpty()) {
        _showArticleDialog(line->articleNameBuffer.text(), line);
        return;
    }
    _showArticleNeededDialog();
    line->articleCodeFocus().requestFocus();
}

void TableService::onQuantityEnter(const ArticleLinePtr& line) {
    try {
        // The totals are recomputed before the focus moves, so a quantity that cannot be used
        // keeps the cashier on its cell.
        m_registry.get<TableController>().updateLineTotalHT(*line);
    } catch (const AppError&) {
        // An empty quantity: its message is already under the cell; line, totals and focus
        // stay as they were.
        return;
    }
    m_registry.get<FocusController>().nextFocus();
}

void TableService::onUnitPriceEnter(const ArticleLinePtr& line) {
    const QString& price = line->unitPriceBuffer.text();
    // An empty price passes validateUnitPrice, yet Enter does not go on with it: the line is
    // recomputed only with a price that reads as a number.
    if (price.isEmpty() || !NumberText::tryParseNumber(price)) {
        line->unitPriceFocus().requestFocus();
        return;
    }
    TableController& table = m_registry.get<TableController>();
    try {
        table.updateLineTotalHT(*line);
    } catch (const AppError&) {
        // The quantity cell shows why; the cashier stays on the price.
        line->unitPriceFocus().requestFocus();
        return;
    }
    // Row indexes count from 0: in a table of 3 lines the last row is 2. Only a last row that has
    // an article makes the table grow; on any other the focus stays on the price.
    const bool lastRow = line->rowIndex == table.lineCount() - 1;
    if (lastRow && line->articleId) {
        // The line is added before the focus moves, so that there is a next line to go to.
        addNewLine();
        m_registry.get<FocusController>().nextFocus();
        return;
    }
    line->unitPriceFocus().requestFocus();
}

void TableService::showDeleteDialog(const ArticleLinePtr& line, FocusHandle* returnFocusTo) {
    ArticleLinePtr tableLine;
    try {
        // The table's own line is fetched by id, because insertDeleteLineAfterLine later looks for
        // it by pointer. When the lookup throws, no dialog opens.
        tableLine = m_registry.get<TableController>().getLineById(line->lineId);
    } catch (const AppError&) {
        return;
    }
    if (tableLine->isEmpty())
        return;
    auto* dialog = new DeleteLineDialog(*tableLine, m_registry.get<DialogController>().mainWindow());
    ControllerRegistry* registry = &m_registry;
    // The cell may be destroyed while the dialog is open; the pointer is then null and no focus is
    // requested.
    const QPointer<FocusHandle> backTo = returnFocusTo;
    QObject::connect(dialog, &QDialog::finished, dialog, [registry, tableLine, backTo](int result) {
        // The signal comes after a confirmation and after a cancel alike, and the && lets only the
        // first reach the deletion. When the line was deleted, the focus already sits on the last
        // line and must not be pulled back; a refused deletion returns it to the cell, like a
        // cancel.
        const bool deleted =
            result == QDialog::Accepted && TableService(*registry).insertDeleteLineAfterLine(tableLine);
        if (!deleted && backTo)
            backTo->requestFocus();
    });
    ModalDialog::open(*dialog);
}

bool TableService::insertDeleteLineAfterLine(ArticleLinePtr line) {
    TableController& table = m_registry.get<TableController>();
    FocusController& focus = m_registry.get<FocusController>();
    QWidget* context = m_registry.get<DialogController>().mainWindow();
    std::optional<AppError> failure;
    try {
        // An error can come before the table changes or after the line was replaced. It is
        // therefore kept, and whether the line is still in the table decides below which of the
        // two happened.
        table.cancelLine(line);
    } catch (const AppError& error) {
        failure = error;
    }
    const auto& lines = table.lines();
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) {
        // Refused before the table changed (a quantity or price that cannot be read).
        SnackBarService::showError(context, failure.value_or(AppError()));
        return false;
    }
    // The grid always ends with a line that can be edited.
    if (lines.back()->isDeleteLine)
        addNewLine();
    // The order is emptied and refilled in table order, after any line was added, so the replaced
    // line leaves no entry behind and the new ones get theirs. The focus request comes last
    // because it relies on that order.
    focus.clearLineFocus();
    for (const ArticleLinePtr& each : lines)
        assignNodes(each);
    focus.lastLineRequestFocus();
    // Replaced, but the totals met a text they cannot read.
    if (failure)
        SnackBarService::showError(context, *failure);
    // True even when an error was just shown: the line is replaced all the same, and false would
    // make showDeleteDialog send the focus back to the old cell.
    return true;
}

void TableService::_showArticleDialog(const QString& query, const ArticleLinePtr& line) {
    m_registry.get<DialogController>().showArticleDialog(query, line);
}

void TableService::_showArticleNeededDialog() {
    m_registry.get<DialogController>().showArticleNeededDialog();
}
