#pragma once

#include "api/submission_key.h"
#include "core/app_error.h"
#include "core/observable.h"
#include "models/cash_register_line.h"
#include "models/cost.h"

#include <array>
#include <functional>
#include <vector>

class ApiService;
class ControllerRegistry;

class FocusHandle;
class TextBuffer;

// The six inputs of a cost row, in column order.
enum class CostColumn { Code, Designation, PieceNumber, Amount, TaxRate, TaxAmount };
inline constexpr int costColumnCount = 6;

// The input buffer of one column of a cost.
TextBuffer& costBuffer(const Cost& cost, CostColumn column);

// One row of the daily costs: its number, the cost it edits and the focus handles of its six
// inputs in column order. Rows are told apart by identity, never by number: a row added after
// a removal may carry the number of a row still shown.
class CostRowState final : public QObject {
public:
    CostRowState(int index, Cost cost, QObject* parent);

    const int index;
    Cost cost;

    FocusHandle& focus(CostColumn column) const { return *m_focus[static_cast<int>(column)]; }
    const std::array<FocusHandle*, costColumnCount>& focusHandles() const { return m_focus; }

private:
    std::array<FocusHandle*, costColumnCount> m_focus;
};

// The rows of the daily costs dialog, kept for the whole run. The keyboard order is built
// from the rows shown, so a removed row leaves no stop behind.
class CostsController final : public Observable {
    Q_OBJECT
public:
    using SaveDone = std::function<void()>;
    using SaveFailed = std::function<void(const AppError&)>;

    explicit CostsController(ControllerRegistry& registry);

    // In display order. A removed or replaced row is deleted on the next turn of the event
    // loop, so a key handler of its own may still run to its end.
    const std::vector<CostRowState*>& rows() const { return m_rows; }
    // The handles of the rows' inputs, six per row in column order.
    std::vector<FocusHandle*> fieldFocus() const;

    // Appends an empty row numbered with the current number of rows; notifies.
    void addRow();
    // Removes that row; the focus goes to the same column of the row taking its place (or of
    // the row above when it was the last). The list never stays empty: an empty row takes the
    // place of the last one removed, so the cashier can always type a new cost. Notifies.
    void removeRow(const CostRowState& row);
    // Moves the focus by `step` inputs in fieldFocus(); nothing happens past either end.
    void moveFocus(int step);
    // True when that row's code and designation texts are both non-empty.
    bool codeOrValueSet(const CostRowState& row) const;

    // The day's booked lines become the rows, numbered by position (one empty row when there
    // are none); notifies.
    void showLines(const std::vector<CashRegisterLine>& lines);
    // Reads the current register's lines from the server and shows them (showLines), then
    // runs onLoaded. The request is tied to `context`.
    void loadCurrentLines(QObject* context, std::function<void()> onLoaded, SaveFailed onFailed);
    // The server's catalogue of costs, for the catalogue picker.
    void fetchCatalogue(QObject* context, std::function<void(std::vector<Cost>)> onDone, SaveFailed onFailed);

    // True from a save until the server confirms it: the rows hold what the cashier typed
    // and the next opening offers them again instead of the server's lines.
    bool hasUnsavedRows() const { return m_unsavedRows; }

    // Each row's cost takes the texts of its inputs as its values, and the rows with any text
    // are sent to the server. Exactly one of the callbacks runs with the server's answer;
    // only the outcome of the latest save decides whether the rows count as saved.
    void saveCosts(SaveDone onSaved, SaveFailed onFailed);

private:
    void replaceRows(std::vector<CostRowState*> rows);
    CostRowState* makeRow(int index, Cost cost);

    std::vector<CostRowState*> m_rows;
    bool m_unsavedRows = false;
    quint64 m_saveGeneration = 0;
    // A save retried after a lost answer is the same action for the server.
    SubmissionKey m_saveKey;
    ApiService& m_api;
};
