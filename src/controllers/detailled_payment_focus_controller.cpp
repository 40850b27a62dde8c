/*
 * Moves the keyboard focus between the amount inputs, picker buttons and dialog buttons of the
 * payment screen. Key handlers put on the amount inputs call the line or picker moves, which find
 * the handle that has the focus and ask a neighbour to take it. No current position is stored, so
 * a focus changed by other means, such as a click, can't leave the moves out of step. Two flags,
 * raised by the setters and lowered by both resets, decide where nextFocus() goes.
 */
#include "controllers/detailled_payment_focus_controller.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// A handler for two keys: each key-down runs its move; both keys are consumed, repeats included,
// so they never reach the input (no caret move).
FocusHandle::KeyHandler twoKeyMoves(int backKey, std::function<void()> back, int forwardKey,
                                    std::function<void()> forward) {
    // Captures by value because the handle keeps this function and runs it long after
    // twoKeyMoves() has returned.
    return [=](const QKeyEvent& event) {
        // Releases of the two keys are ignored too, so one press and release gives one move.
        if (event.type() != QEvent::KeyPress || (event.key() != backKey && event.key() != forwardKey))
            return KeyResult::Ignored;
        // After a move the repeats of a held key reach the newly focused input, whose handler has
        // the same test: holding Down goes one line, not to the end of the list.
        if (!event.isAutoRepeat())
            (event.key() == backKey ? back : forward)();
        return KeyResult::Handled;
    };
}

// deleteLater() keeps the object alive until control is back in the event loop, while clear()
// hides it from every lookup at once. An already empty pointer is accepted.
void dropHandle(QPointer<FocusHandle>& handle) {
    if (handle)
        handle->deleteLater(); // a key handler of the handle may be running right now
    handle.clear();
}

} // namespace

DetailledPaymentFocusController::DetailledPaymentFocusController() = default;
DetailledPaymentFocusController::~DetailledPaymentFocusController() = default;

// Keeps one entry per payment type id: a second call for the same id swaps the handle inside the
// existing entry, and the reference given out earlier must no longer be used.
FocusHandle& DetailledPaymentFocusController::createPaymentTypeFocus(qint64 paymentTypeId) {
    auto* handle = new FocusHandle(this);
    handle->setKeyHandler(twoKeyMoves(Qt::Key_Left, [this] { prevPaymentTypeFocus(); }, Qt::Key_Right,
                                      [this] { nextPaymentTypeFocus(); }));
    const auto found = std::find_if(m_paymentTypeFocus.begin(), m_paymentTypeFocus.end(),
                                    [paymentTypeId](const PaymentTypeFocus& entry) { return entry.paymentTypeId == paymentTypeId; });
    if (found == m_paymentTypeFocus.end()) {
        m_paymentTypeFocus.push_back(PaymentTypeFocus{paymentTypeId, handle});
    } else {
        // Must come before the assignment, since dropHandle() also empties the pointer it is
        // given.
        dropHandle(found->handle);
        found->handle = handle;
    }
    return *handle;
}

FocusHandle* DetailledPaymentFocusController::paymentTypeFocus(qint64 paymentTypeId) const {
    const auto found = std::find_if(m_paymentTypeFocus.begin(), m_paymentTypeFocus.end(),
                                    [paymentTypeId](const PaymentTypeFocus& entry) { return entry.paymentTypeId == paymentTypeId; });
    // Also null when the entry is there but its handle has been destroyed, so callers must test
    // the result.
    return found == m_paymentTypeFocus.end() ? nullptr : found->handle.data();
}

// Empties the list first, so that positions start at 0 and match the rows. A count of zero or less
// leaves it empty.
std::vector<FocusHandle*> DetailledPaymentFocusController::createInvoiceLineFocus(int count) {
    clearInvoiceLineFocus();
    for (int i = 0; i < count; ++i) {
        auto* handle = new FocusHandle(this);
        // The handlers carry no row number: prevLine() and nextLine() look up the focused row when
        // the key is pressed.
        handle->setKeyHandler(twoKeyMoves(Qt::Key_Up, [this] { prevLine(); }, Qt::Key_Down, [this] { nextLine(); }));
        m_invoiceLineFocus.emplace_back(handle);
    }
    return invoiceLineFocus();
}

// Keeps one element per row, null for a destroyed handle, so that positions still match. The
// pointers are good only until the list is next cleared.
std::vector<FocusHandle*> DetailledPaymentFocusController::invoiceLineFocus() const {
    std::vector<FocusHandle*> handles;
    for (const QPointer<FocusHandle>& handle : m_invoiceLineFocus)
        handles.push_back(handle.data());
    return handles;
}

// Compares as int so that -1 is refused instead of turning into a huge unsigned index; focusLine()
// relies on this for positions outside the list.
FocusHandle* DetailledPaymentFocusController::invoiceLineFocusAt(int index) const {
    return index >= 0 && index < int(m_invoiceLineFocus.size()) ? m_invoiceLineFocus[std::size_t(index)].data() : nullptr;
}

// Replaces the key handler of the given handle. Down gets an empty move: it is consumed and the
// focus stays, as nothing comes after the pending invoice.
void DetailledPaymentFocusController::setPendingLineFocus(FocusHandle* handle) {
    m_pendingLineFocus = handle;
    if (handle)
        handle->setKeyHandler(twoKeyMoves(Qt::Key_Up, [this] { prevLine(); }, Qt::Key_Down, [] {}));
}

void DetailledPaymentFocusController::setPaymentTypeChoiceFocus(const std::vector<FocusHandle*>& handles) {
    // Stored as QPointers, so a button destroyed with its picker reads as null instead of
    // dangling.
    m_paymentTypeChoiceFocus.assign(handles.begin(), handles.end());
}

int DetailledPaymentFocusController::focusedLine() const {
    for (std::size_t i = 0; i < m_invoiceLineFocus.size(); ++i) {
        if (m_invoiceLineFocus[i] && m_invoiceLineFocus[i]->hasFocus())
            return int(i);
    }
    return -1;
}

bool DetailledPaymentFocusController::pendingLineFocused() const {
    return m_pendingLineFocus && m_pendingLineFocus->hasFocus();
}

void DetailledPaymentFocusController::focusLine(int index) {
    if (FocusHandle* handle = invoiceLineFocusAt(index))
        handle->requestFocus();
}

void DetailledPaymentFocusController::focusFirstInvoice() {
    if (!m_invoiceLineFocus.empty())
        focusLine(0);
    else if (m_pendingLineFocus)
        m_pendingLineFocus->requestFocus();
}

// The two flags are tested in order: until the payment is declared the second one has no effect.
void DetailledPaymentFocusController::nextFocus() {
    if (!m_paymentDeclared) {
        m_paidAmountFocus.requestFocus();
        return;
    }
    if (!m_paymentTypesDeclared) {
        nextPaymentTypeFocus();
        return;
    }
    const int line = focusedLine();
    if (line < 0)
        focusFirstInvoice();
    else
        focusLine((line + 1) % int(m_invoiceLineFocus.size()));
}

void DetailledPaymentFocusController::nextLine() {
    const int line = focusedLine();
    if (line < 0)
        return;
    if (line + 1 < int(m_invoiceLineFocus.size()))
        focusLine(line + 1);
    else if (m_pendingLineFocus)
        m_pendingLineFocus->requestFocus();
}

void DetailledPaymentFocusController::prevLine() {
    // Tested first because focusedLine() gives -1 for the pending invoice. Without any invoice
    // line the target is -1, which focusLine() ignores.
    if (pendingLineFocused()) {
        focusLine(int(m_invoiceLineFocus.size()) - 1);
        return;
    }
    const int line = focusedLine();
    if (line > 0)
        focusLine(line - 1);
}

// Moves from the focused button to its neighbour, wrapping at both ends; without a focused button
// nothing happens. A neighbour already destroyed leaves the focus where it is.
void DetailledPaymentFocusController::moveChoiceFocus(int step) {
    const int count = int(m_paymentTypeChoiceFocus.size());
    for (int i = 0; i < count; ++i) {
        if (m_paymentTypeChoiceFocus[std::size_t(i)] && m_paymentTypeChoiceFocus[std::size_t(i)]->hasFocus()) {
            // Adding count keeps the left operand from going negative, as % would then give a
            // negative index: with 4 buttons, step -1 from 0 gives (0 - 1 + 4) % 4 = 3.
            const QPointer<FocusHandle>& next = m_paymentTypeChoiceFocus[std::size_t((i + step + count) % count)];
            if (next)
                next->requestFocus();
            // Going on with the loop could meet the button just focused and move a second time.
            return;
        }
    }
}

void DetailledPaymentFocusController::nextPaymentTypeFocus() { moveChoiceFocus(+1); }
void DetailledPaymentFocusController::prevPaymentTypeFocus() { moveChoiceFocus(-1); }

int DetailledPaymentFocusController::getFocusedNodeIndex() const { return std::max(focusedLine(), 0); }

void DetailledPaymentFocusController::setPaymentDeclared() {
    m_paymentDeclared = true;
    // Comes after the flag is set, so that listeners see the new state.
    notifyListeners();
}

void DetailledPaymentFocusController::setPaymentTypesDeclared() {
    m_paymentTypesDeclared = true;
    notifyListeners();
}

// Changes no state here; it only tells the listeners.
void DetailledPaymentFocusController::setPaymentTypesValueSet() { notifyListeners(); }

// The else matters: two separate tests could send the focus to the cancel button and straight
// back. With neither button focused nothing happens.
void DetailledPaymentFocusController::validateDialogNextFocus() {
    if (m_creditButtonFocus.hasFocus())
        m_cancelButtonFocus.requestFocus();
    else if (m_cancelButtonFocus.hasFocus())
        m_creditButtonFocus.requestFocus();
}

void DetailledPaymentFocusController::clearInvoiceLineFocus() {
    for (QPointer<FocusHandle>& handle : m_invoiceLineFocus)
        dropHandle(handle);
    m_invoiceLineFocus.clear();
}

// Leaves the payment type handles in place, unlike reset(), and notifies last, once the state is
// cleared.
void DetailledPaymentFocusController::resetInView() {
    m_paymentDeclared = false;
    m_paymentTypesDeclared = false;
    clearInvoiceLineFocus();
    m_paymentTypeChoiceFocus.clear();
    notifyListeners();
}

void DetailledPaymentFocusController::reset() {
    for (PaymentTypeFocus& entry : m_paymentTypeFocus)
        dropHandle(entry.handle);
    m_paymentTypeFocus.clear();
    // Does the rest of the clearing and sends the single notification, after the payment type
    // entries are gone.
    resetInView();
}
