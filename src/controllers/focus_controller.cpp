/*
 * Keeps the table's lines in focus order and moves the focus from input to input and line to line.
 * Entries are appended or all cleared together with the map from line id to position, so a stored
 * position never goes stale. Lines are held weakly, and a line that is gone, deleted or without
 * inputs is stepped over by the moves between lines. Until a client is chosen, nextFocus() leads
 * back to the client code.
 */
#include "controllers/focus_controller.h"

#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "models/article_line.h"

FocusController::FocusController(ControllerRegistry& registry) {
    // The focus order holds entries only for lines of the table: a table emptied before a saved
    // invoice is loaded empties it too, so that the loaded lines are the only entries.
    TableController& table = registry.get<TableController>();
    connect(&table, &TableController::tableCleared, this, &FocusController::clearLineFocus);
    // Remembers only the id; nextFocus() uses it as its first guess of where the focus is.
    connect(&table.lineFocusRequests(), &LineFocusRequests::focusRequested, this,
            [this](const ArticleLine& line) { m_lastRequestedLineId = line.lineId; });
}

// A known id keeps its position and has its line and deleted mark refreshed. The mark is a copy,
// so this must be called again when isDeleteLine changes.
void FocusController::setLineFocus(const ArticleLinePtr& line) {
    const int position = positionOf(line->lineId);
    if (position >= 0) {
        m_entries[position].line = line;
        m_entries[position].passedOver = line->isDeleteLine;
        return;
    }
    // Must come before push_back(): the size is still the index the new entry will get, 2 when two
    // entries exist.
    m_positionByLineId.emplace(line->lineId, int(m_entries.size()));
    m_entries.push_back({line->lineId, line, line->isDeleteLine});
}

std::vector<FocusHandle*> FocusController::handlesOf(const Entry& entry) {
    const ArticleLinePtr line = entry.line.lock();
    return line ? line->nodes() : std::vector<FocusHandle*>();
}

// The node count test is what lets firstLine() take front() of the handles without checking for an
// empty list.
bool FocusController::isEditable(const Entry& entry) {
    const ArticleLinePtr line = entry.line.lock();
    return !entry.passedOver && line && line->nodeCount() > 0;
}

void FocusController::clearLineFocus() {
    m_entries.clear();
    m_positionByLineId.clear();
}

std::vector<int> FocusController::lineFocusKeys() const {
    std::vector<int> keys;
    keys.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        keys.push_back(entry.lineId);
    return keys;
}

std::vector<FocusHandle*> FocusController::lineFocus(int lineId) const {
    const int position = positionOf(lineId);
    return position < 0 ? std::vector<FocusHandle*>() : handlesOf(m_entries[position]);
}

int FocusController::positionOf(int lineId) const {
    const auto found = m_positionByLineId.find(lineId);
    return found == m_positionByLineId.end() ? -1 : found->second;
}

// Tests the starting position itself, then goes on by step. A start outside the list gives -1 at
// once, so callers may pass one past either end. With entries 0 to 3 and entry 2 deleted, a start
// at 2 with step +1 gives 3.
int FocusController::editableFrom(int position, int step) const {
    for (int i = position; i >= 0 && i < int(m_entries.size()); i += step) {
        if (isEditable(m_entries[i]))
            return i;
    }
    return -1;
}

void FocusController::focusFirstHandleAt(int position) {
    if (position < 0)
        return;
    if (const std::vector<FocusHandle*> handles = handlesOf(m_entries[position]); !handles.empty())
        handles.front()->requestFocus();
}

void FocusController::nextFocus() {
    if (!m_clientChosen) {
        m_clientCodeFocus.requestFocus();
        return;
    }
    // Most often the focus is in the line last asked to take it (a click may have moved it);
    // otherwise it is looked for from the end, where the cashier types.
    const int requested = positionOf(m_lastRequestedLineId);
    // A line that no longer has the focus, or an id not in the order, falls through to the search
    // below.
    if (requested >= 0 && stepFrom(requested))
        return;
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        if (stepFrom(i))
            return;
    }
}

// Returns whether the focus was in this line, not whether it moved: on the last input of the last
// line it stays put, yet true ends the caller's search.
bool FocusController::stepFrom(int position) {
    const ArticleLinePtr line = m_entries[position].line.lock();
    const int focused = line ? line->focusedNode() : -1;
    if (focused < 0)
        return false;
    // With 3 inputs, focus on 1 goes to 2; from 2 it goes to the first input of the next editable
    // line.
    if (focused + 1 < line->nodeCount())
        line->nodes()[std::size_t(focused) + 1]->requestFocus();
    else
        focusFirstHandleAt(editableFrom(position + 1, +1));
    return true;
}

void FocusController::nextLine(const ArticleLine& line) {
    if (m_entries.empty() || m_entries.back().lineId == line.lineId)
        return;
    int target = positionOf(line.lineId);
    if (target >= 0) {
        // Starts after the line itself, since editableFrom() would otherwise give the same line
        // back.
        target += 1;
    } else {
        // A line outside the order starts from line 1, or from the last line without it.
        target = positionOf(1);
        if (target < 0)
            target = int(m_entries.size()) - 1;
    }
    focusFirstHandleAt(editableFrom(target, +1));
}

void FocusController::previousLine(const ArticleLine& line) {
    if (m_entries.empty() || m_entries.front().lineId == line.lineId)
        return;
    int target = positionOf(line.lineId);
    if (target >= 0) {
        target -= 1;
    } else {
        // Same fallback to the line with id 1, but without it the search starts at the first
        // entry, where nextLine() starts at the last.
        target = positionOf(1);
        if (target < 0)
            target = 0;
    }
    focusFirstHandleAt(editableFrom(target, -1));
}

void FocusController::lastLineRequestFocus() {
    // With no entries the start is -1 and nothing is focused.
    focusFirstHandleAt(editableFrom(int(m_entries.size()) - 1, -1));
}

FocusHandle* FocusController::firstLine() const {
    const int position = editableFrom(0, +1);
    return position < 0 ? nullptr : handlesOf(m_entries[position]).front();
}

void FocusController::goToClientName() {
    m_clientCodeFocus.unfocus();
    m_clientNameFocus.requestFocus();
}

void FocusController::goToClientCode() {
    m_clientNameFocus.unfocus();
    m_clientCodeFocus.requestFocus();
}

void FocusController::resetClientInputFocus(ClientField origin) {
    if (origin == ClientField::Code)
        goToClientCode();
    else
        goToClientName();
}

void FocusController::reset() {
    m_clientCodeFocus.unfocus();
    m_clientNameFocus.unfocus();
    clearLineFocus();
    // Makes nextFocus() lead to the client code again, where the next line puts the focus.
    m_clientChosen = false;
    m_clientCodeFocus.requestFocus();
}
