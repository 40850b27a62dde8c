#pragma once

#include "core/focus_handle.h"
#include "core/observable.h"

#include "models/article_line.h"

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class ControllerRegistry;

// The keyboard focus order of the invoice screen: the two client fields, then the editable
// cells of the grid line by line. It moves the focus along that order for the Enter, Up and
// Down keys. Nothing on screen follows it, so it never notifies.
//
// The grid part ("lineFocus") is an ordered map lineId -> the line, held weakly, whose focus
// handles (ArticleLine::nodes()) are its cells, in the order the lines were added. A line gone
// from memory has no handles left. A delete line takes part with its
// single handle, which no cell carries (its cells are disabled): every move that would land on
// a delete line passes over it to the nearest editable line, so the focus always ends on a cell
// the cashier can type in. Deleted lines take no part at all.
// The client panel's two search fields.
enum class ClientField { Code, Name };

class FocusController final : public Observable {
    Q_OBJECT
public:
    // Empties the grid's focus order whenever the table is emptied (TableController::resetTable).
    explicit FocusController(ControllerRegistry& registry);

    // The "Code client" and "Description client" fields. They live as long as the controller.
    FocusHandle& clientCodeFocus() { return m_clientCodeFocus; }
    FocusHandle& clientNameFocus() { return m_clientNameFocus; }

    // True once a client is chosen for the current invoice; reset() sets it back to false.
    bool clientChosen() const { return m_clientChosen; }
    void setClientChosen(bool chosen) { m_clientChosen = chosen; }

    // lineFocus[line.lineId] = line: a new lineId goes to the end of the order, one already
    // present keeps its place and takes the new line's handles.
    void setLineFocus(const ArticleLinePtr& line);
    // Empties the grid's focus order.
    void clearLineFocus();
    // The lineIds of the focus order, in order.
    std::vector<int> lineFocusKeys() const;
    // The handles registered for this lineId; empty when it has no entry.
    std::vector<FocusHandle*> lineFocus(int lineId) const;

    // One step forward: to the next handle of the focused line, or to the first cell of the next
    // editable line after its last handle; nothing after the last line, nothing when no grid
    // handle has the focus. With no client chosen the client code field takes the focus.
    void nextFocus();
    // The first cell of the next / previous editable line; nothing at either end.
    void nextLine(const ArticleLine& line);
    void previousLine(const ArticleLine& line);
    // The first cell of the last editable line takes the focus (nothing on an empty order).
    void lastLineRequestFocus();
    // The first cell of the first editable line, for the caller to give the focus to; null only
    // when the focus order has no editable line (callers use it once the table has a line).
    FocusHandle* firstLine() const;

    // From the client code field to the client name field, and back.
    void goToClientName();
    void goToClientCode();
    // Back to the client field a search came from.
    void resetClientInputFocus(ClientField origin);

    // A new invoice: both client fields lose the focus, the grid's order is emptied, no client
    // is chosen, and the focus goes to the client code field.
    void reset();

private:
    struct Entry {
        int lineId;
        std::weak_ptr<ArticleLine> line;
        bool passedOver; // a delete line: the focus never rests on it
    };

    // The handles of the entry's line (made if need be); none once the line is gone.
    static std::vector<FocusHandle*> handlesOf(const Entry& entry);
    // Whether the focus may rest on the entry's line, asked without making its handles.
    static bool isEditable(const Entry& entry);

    // Position of the entry holding this lineId in m_entries; -1 when there is none.
    int positionOf(int lineId) const;
    // From `position` on, stepping by `step` (+1 or -1), the first editable entry; -1 if none.
    int editableFrom(int position, int step) const;
    void focusFirstHandleAt(int position);
    // When a handle of the entry at `position` has the focus, moves it one step forward (see
    // nextFocus) and says so.
    bool stepFrom(int position);

    FocusHandle m_clientCodeFocus;
    FocusHandle m_clientNameFocus;
    std::vector<Entry> m_entries;
    std::unordered_map<int, int> m_positionByLineId;
    // The line of the grid a cell of which was last asked to take the focus, where nextFocus
    // looks first.
    int m_lastRequestedLineId = -1;
    bool m_clientChosen = false;
};
