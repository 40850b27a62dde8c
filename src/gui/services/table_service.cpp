/*
 * Builds the lines of the invoice grid and reacts to the keys pressed in them. A new line gets its
 * key handlers, then a row whose nine cells are made on demand and bound to the line's buffers,
 * values and focus handles. Enter runs the handler of its cell, which opens an article search,
 * recomputes the totals or moves the focus; Up, Down and Delete go through the focus handles.
 * Lines, rows and totals live in TableController and the focus order in FocusController, so the
 * service holds just the registry and the callbacks can rebuild it whenever they run. Callbacks
 * that outlive a call hold their line weakly, except the delete dialog's, which keeps it until the
 * answer.
 */
#include "gui/services/table_service.h"

#include "components/dialogs/delete_line_dialog.h"
#include "components/table_cells/input_table_line.h"
#include "components/table_cells/read_only_table_cell.h"
#include "components/tables/invoice_grid_row.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "gui/controllers/dialogs_controller.h"
#include "controllers/focus_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "gui/services/snackbar_service.h"
#include "ui_kit/modal_dialog.h"

#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace {

const QString invalidValueText = QStringLiteral("Veuillez entrer une valeur valide");
const QString maximumQuantityText = QStringLiteral("9999");
constexpr double maximumQuantity = 9999;

// An amount of a read-only cell: nothing while it is empty, otherwise followed by " €".
QString amountText(const QString& amount) {
    return amount.isEmpty() ? QString() : amount + QStringLiteral(" €");
}

// An integer is exact: the rules of the amount texts do not apply to it.
QString integerText(qint64 value) { return QString::number(value); }

// A quantity is a number above 0; from 9999 on it is replaced by 9999 at once.
QString validateQuantity(TextBuffer& quantity, const QString& text) {
    // Text that is no number, "0" and negative values get the message and stay as typed. "9998" is
    // left alone, while "12000" is rewritten to "9999" and counts as valid.
    const std::optional<double> value = NumberText::tryParseNumber(text);
    if (!value || *value <= 0)
        return invalidValueText;
    if (*value >= maximumQuantity)
        quantity.setText(maximumQuantityText);
    return {};
}

// An empty unit price is valid; a text must read as a number (decimal point, no comma).
QString validateUnitPrice(const QString& text) {
    if (text.isEmpty() || NumberText::tryParseNumber(text))
        return {};
    return invalidValueText;
}

} // namespace

TableService::TableService(ControllerRegistry& registry) : m_registry(registry) {}

// Appends a line, empty or filled from a saved pending line, and returns it so that the caller can
// go on with it.
ArticleLinePtr TableService::addNewLine(const NewLine& options) {
    TableController& table = m_registry.get<TableController>();
    // Taken before the row is added, so the count is the new line's index: with three rows
    // present, the new one gets index 3. The line id is separate and is what later finds the line
    // again.
    const int rowIndex = int(table.rows().size());
    const int lineId = table.nextLineId();
    // A client is always chosen when a line is added; without one the line has no rebate.
    const auto& client = m_registry.get<ClientController>().client();
    const std::optional<Rebate> rebate = client ? client->rebate : std::nullopt;
    ArticleLinePtr line = getArticleLine(rebate, options.invoicePendingLine, lineId, rowIndex);
    // The handlers and the focus order are in place before addRow, which may notify watchers of
    // the table.
    assignNodes(line);
    table.addRow(createTableRow(line), line, options.notify);
    return line;
}

// A saved line brings its own content; otherwise the line starts without an article. Both get the
// client's rebate, which may be absent.
ArticleLinePtr TableService::getArticleLine(const std::optional<Rebate>& rebate,
                                            const std::optional<InvoicePendingLine>& pendingLine, int lineId,
                                            int rowIndex) {
    if (pendingLine)
        return ArticleLine::fromInvoicePendingLine(rebate, *pendingLine, lineId, rowIndex);
    return std::make_shared<ArticleLine>(lineId, rowIndex, std::nullopt, rebate);
}

// Gives every focus handle of the line the same key handler, then registers the line with
// FocusController. A deleted line gets neither, so the arrow keys can't land on it. Calling this
// again replaces the handlers, which the rebuild after a deletion relies on.
void TableService::assignNodes(const ArticleLinePtr& line) {
    if (line->isDeleted())
        return;
    ControllerRegistry* registry = &m_registry;
    const std::weak_ptr<ArticleLine> weakLine = line;
    for (FocusHandle* handle : line->nodes()) {
        // Captures its line weakly: the handle belongs to the line.
        handle->setKeyHandler([registry, weakLine, handle](const QKeyEvent& event) {
            const int key = event.key();
            // Other keys, Enter and the digits included, are left to the cell, and so are
            // releases.
            if (event.type() != QEvent::KeyPress || (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Delete))
                return KeyResult::Ignored;
            // Held keys act once, but stay consumed: Delete never erases a character of a cell.
            const ArticleLinePtr line = weakLine.lock();
            if (event.isAutoRepeat() || !line)
                return KeyResult::Handled;
            FocusController& focus = registry->get<FocusController>();
            if (key == Qt::Key_Up)
                focus.previousLine(*line);
            else if (key == Qt::Key_Down)
                focus.nextLine(*line);
            else
                TableService(*registry).showDeleteDialog(line, handle);
            return KeyResult::Handled;
        });
    }
    m_registry.get<FocusController>().setLineFocus(*line);
}

// The cells are not made here: the row calls the builder with the widget that becomes their
// parent. By then the line may be gone, and the row gets no cells.
GridRowPtr TableService::createTableRow(const ArticleLinePtr& line) {
    ControllerRegistry* registry = &m_registry;
    const std::weak_ptr<ArticleLine> weakLine = line;
    return std::make_shared<InvoiceGridRow>(line, [registry, weakLine](QWidget* row) -> std::vector<QWidget*> {
        const ArticleLinePtr line = weakLine.lock();
        if (!line)
            return {};
        TableService service(*registry);
        // The order of this list is the order of the cells in the row, so it has to match the
        // columns of the grid.
        return {service._articleCodeField(line, row),      service._articleNameField(line, row),
                service._salesPackageField(line, row),     service._quantityField(line, row),
                service._totalQuantityField(line, row),    service._unitPriceField(line, row),
                service._unitPriceDiscountField(line, row), service._totalPriceField(line, row),
                service._vatRateField(line, row)};
    });
}

QWidget* TableService::_articleCodeField(const ArticleLinePtr& line, QWidget* row) {
    InputTableLine::Options options;
    // The input cells take typing on ordinary lines alone; the same test guards the name, quantity
    // and unit price.
    options.enabled = line->isOrdinary();
    options.focus = &line->articleCodeFocus;
    options.buffer = &line->articleCodeBuffer;
    options.onEnter = _enterAction(line, &TableService::onArticleCodeEnter);
    return new InputTableLine(options, row);
}

QWidget* TableService::_articleNameField(const ArticleLinePtr& line, QWidget* row) {
    InputTableLine::Options options;
    options.enabled = line->isOrdinary();
    options.focus = &line->articleNameFocus;
    options.buffer = &line->articleNameBuffer;
    options.onEnter = _enterAction(line, &TableService::onArticleNameEnter);
    return new InputTableLine(options, row);
}

QWidget* TableService::_salesPackageField(const ArticleLinePtr& line, QWidget* row) {
    const ArticleLine* source = line.get();
    // A read-only cell gets the value it shows and a function that turns the current value into
    // text, so the text is read anew at each call.
    return new ReadOnlyTableCell(
        line->salesPackage, [source] { return integerText(source->salesPackage.value()); }, Qt::AlignRight, false,
        row);
}

QWidget* TableService::_quantityField(const ArticleLinePtr& line, QWidget* row) {
    TextBuffer* quantity = &line->quantityBuffer;
    InputTableLine::Options options;
    options.alignment = Qt::AlignRight;
    options.enabled = line->isOrdinary();
    options.focus = &line->quantityFocus;
    options.buffer = quantity;
    options.digitsOnly = true;
    // The validator needs the buffer as well as the text, because it may replace what was typed by
    // the maximum.
    options.validate = [quantity](const QString& text) { return validateQuantity(*quantity, text); };
    options.onEnter = _enterAction(line, &TableService::onQuantityEnter);
    return new InputTableLine(options, row);
}

QWidget* TableService::_totalQuantityField(const ArticleLinePtr& line, QWidget* row) {
    const ArticleLine* source = line.get();
    return new ReadOnlyTableCell(
        line->totalQuantity, [source] { return integerText(source->totalQuantity.value()); }, Qt::AlignRight,
        false, row);
}

QWidget* TableService::_unitPriceField(const ArticleLinePtr& line, QWidget* row) {
    InputTableLine::Options options;
    options.alignment = Qt::AlignRight;
    options.enabled = line->isOrdinary();
    options.focus = &line->unitPriceFocus;
    options.buffer = &line->unitPriceBuffer;
    options.validate = validateUnitPrice;
    options.suffix = QStringLiteral("€");
    options.onEnter = _enterAction(line, &TableService::onUnitPriceEnter);
    return new InputTableLine(options, row);
}

QWidget* TableService::_unitPriceDiscountField(const ArticleLinePtr& line, QWidget* row) {
    const ArticleLine* source = line.get();
    return new ReadOnlyTableCell(
        line->unitPriceDiscount, [source] { return amountText(source->unitPriceDiscount.value()); },
        Qt::AlignRight, false, row);
}

QWidget* TableService::_totalPriceField(const ArticleLinePtr& line, QWidget* row) {
    const ArticleLine* source = line.get();
    return new ReadOnlyTableCell(
        line->totalPrice, [source] { return amountText(source->totalPrice.value()); }, Qt::AlignRight, true, row);
}

QWidget* TableService::_vatRateField(const ArticleLinePtr& line, QWidget* row) {
    const ArticleLine* source = line.get();
    return new ReadOnlyTableCell(
        line->vat, [source] { return source->vat.value().code; }, Qt::AlignRight, false, row);
}

// Turns one of the Enter handlers below into a callback for a cell. The callback does nothing once
// the line no longer exists.
std::function<void()> TableService::_enterAction(const ArticleLinePtr& line, EnterHandler handler) {
    ControllerRegistry* registry = &m_registry;
    const std::weak_ptr<ArticleLine> weakLine = line;
    return [registry, weakLine, handler] {
        if (const ArticleLinePtr line = weakLine.lock())
            (TableService(*registry).*handler)(line);
    };
}

// A typed code starts the article search; an empty one sends the cashier to the name, the other
// way to find an article.
void TableService::onArticleCodeEnter(const ArticleLinePtr& line) {
    if (!line->articleCodeBuffer.text().isEmpty())
        _showArticleDialog(line->articleCodeBuffer.text(), line);
    else
        line->articleNameFocus.requestFocus();
}

// With the code left empty too, Enter ends here: the cashier is told that an article is needed and
// is sent back to the code.
void TableService::onArticleNameEnter(const ArticleLinePtr& line) {
    if (!line->articleNameBuffer.text().isEmpty()) {
        _showArticleDialog(line->articleNameBuffer.text(), line);
        return;
    }
    _showArticleNeededDialog();
    line->articleCodeFocus.requestFocus();
}

void TableService::onQuantityEnter(const ArticleLinePtr& line) {
    try {
        // The total comes first, so the focus moves on only when the quantity and the price could
        // be computed with.
        m_registry.get<TableController>().updateLineTotalHT(*line);
    } catch (const AppError&) {
        // An empty quantity: its message is already under the cell; line, totals and focus
        // stay as they were.
        return;
    }
    m_registry.get<FocusController>().nextFocus();
}

// Ends the entry of a line. The focus leaves the price only when the price reads as a number, the
// totals could be updated, and this is the last row with an article chosen; a new line is then
// added and takes over.
void TableService::onUnitPriceEnter(const ArticleLinePtr& line) {
    const QString& price = line->unitPriceBuffer.text();
    // The cell accepts an empty price as valid, but a line can't be finished without one, so it is
    // tested again here.
    if (price.isEmpty() || !NumberText::tryParseNumber(price)) {
        line->unitPriceFocus.requestFocus();
        return;
    }
    TableController& table = m_registry.get<TableController>();
    try {
        table.updateLineTotalHT(*line);
    } catch (const AppError&) {
        // The quantity cell shows why; the cashier stays on the price.
        line->unitPriceFocus.requestFocus();
        return;
    }
    // With three rows, index 2 is the last. Enter on an earlier row recomputes the totals and adds
    // nothing, so no empty line appears for each correction.
    const bool lastRow = line->rowIndex == int(table.rows().size()) - 1;
    if (lastRow && line->articleId) {
        addNewLine();
        m_registry.get<FocusController>().nextFocus();
        return;
    }
    line->unitPriceFocus.requestFocus();
}

// Asks before cancelling a line. The line is looked up again by its id, and nothing opens when the
// table no longer has it or when it is empty.
void TableService::showDeleteDialog(const ArticleLinePtr& line, FocusHandle* returnFocusTo) {
    ArticleLinePtr tableLine;
    try {
        tableLine = m_registry.get<TableController>().getLineById(line->lineId);
    } catch (const AppError&) {
        return;
    }
    if (tableLine->isEmpty())
        return;
    auto* dialog = new DeleteLineDialog(*tableLine, m_registry.get<DialogController>().mainWindow());
    ControllerRegistry* registry = &m_registry;
    // Held weakly, since the handle belongs to a line that may be gone when the dialog closes.
    const QPointer<FocusHandle> backTo = returnFocusTo;
    // finished comes for acceptance and refusal alike. The line is cancelled only on acceptance,
    // and the focus goes back to the cell only when nothing was deleted, because a successful
    // deletion has already moved it to the last line.
    QObject::connect(dialog, &QDialog::finished, dialog, [registry, tableLine, backTo](int result) {
        const bool deleted =
            result == QDialog::Accepted && TableService(*registry).insertDeleteLineAfterLine(tableLine);
        if (!deleted && backTo)
            backTo->requestFocus();
    });
    ModalDialog::open(*dialog);
}

// Cancels a line in the table and restores the grid around the result. Returns false when the
// table refused and kept the line, true once it was replaced, even if the totals then failed. The
// line is taken by value, so it stays alive after the table has let go of it.
bool TableService::insertDeleteLineAfterLine(ArticleLinePtr line) {
    TableController& table = m_registry.get<TableController>();
    FocusController& focus = m_registry.get<FocusController>();
    QWidget* context = m_registry.get<DialogController>().mainWindow();
    std::optional<AppError> failure;
    try {
        // The table creates the replacement lines but not their rows, so it gets a function to
        // build them.
        table.cancelLine(line, [this](const ArticleLinePtr& added) { return createTableRow(added); });
    } catch (const AppError& error) {
        // The error is kept rather than shown at once, because it can come before or after the
        // replacement, and only the state of the table tells which.
        failure = error;
    }
    const auto& lines = table.lines();
    // A replaced line is no longer among the table's lines, so finding it there means that nothing
    // was changed.
    if (std::find(lines.begin(), lines.end(), line) != lines.end()) {
        // Refused before the table changed (a quantity or price that cannot be read).
        SnackBarService::showError(context, failure.value_or(AppError()));
        return false;
    }
    // The grid always ends with a line that can be edited.
    if (lines.back()->isDeleteLine)
        addNewLine();
    // The focus order is emptied and rebuilt from the lines in table order, since replaced lines
    // would otherwise keep their old places. This also covers a line just added above, which was
    // registered at the end.
    focus.clearLineFocus();
    for (const ArticleLinePtr& each : lines)
        assignNodes(each);
    // Comes after the rebuild, because the last line must be registered before it can be given the
    // focus.
    focus.lastLineRequestFocus();
    // Replaced, but the totals met a text they cannot read.
    if (failure)
        SnackBarService::showError(context, *failure);
    return true;
}

void TableService::_showArticleDialog(const QString& query, const ArticleLinePtr& line) {
    m_registry.get<DialogController>().showArticleDialog(query, line);
}

void TableService::_showArticleNeededDialog() {
    m_registry.get<DialogController>().showArticleNeededDialog();
}
