/*
 * Builds the key handler shared by the entries of a list picker and moves the focus among them.
 * The handler keeps its own copy of the handle list and of the callbacks, and finds the current
 * entry by asking which handle has the focus, so no index is stored between keys.
 */
#include "gui/screen_services/focus_service.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace {

bool isFunctionKey(int key) { return key >= Qt::Key_F1 && key <= Qt::Key_F12; }

} // namespace

FocusHandle::KeyHandler FocusService::generateFocusOnKeyEventForList(QDialog* dialog,
                                                                     std::vector<FocusHandle*> handles,
                                                                     std::function<void()> onEnter,
                                                                     std::function<void()> redraw) {
    // The dialog is held weakly because the handler may be called after it is gone; the handles
    // are plain pointers and must stay alive as long as the handler is used.
    return [dialog = QPointer<QDialog>(dialog), handles = std::move(handles), onEnter = std::move(onEnter),
            redraw = std::move(redraw)](const QKeyEvent& event) {
        // Releases are left out, or one press of Down would move two entries.
        if (event.type() != QEvent::KeyPress)
            return KeyResult::Ignored;
        // Swallowed even when auto-repeated: the window's commands must never run under a picker.
        if (isFunctionKey(event.key()))
            return KeyResult::Handled;
        // A key held down acts once: Down moves one entry, and Enter cannot choose twice.
        if (event.isAutoRepeat())
            return KeyResult::Ignored;
        switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            moveFocus(event.key() == Qt::Key_Up ? -1 : +1, handles);
            // Runs even when the focus stayed put at an end of the list.
            if (redraw)
                redraw();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (onEnter)
                onEnter();
            break;
        case Qt::Key_Escape:
            // Consumed once the dialog is closed: passed on, the dialog's own Escape would close
            // it a second time and report its result twice.
            if (dialog) {
                dialog->reject();
                return KeyResult::Handled;
            }
            break;
        default:
            break;
        }
        return KeyResult::Ignored;
    };
}

FocusHandle* FocusService::moveFocus(int delta, const std::vector<FocusHandle*>& handles) {
    const auto focused = std::find_if(handles.begin(), handles.end(),
                                      [](const FocusHandle* handle) { return handle && handle->hasFocus(); });
    if (focused == handles.end())
        return nullptr;
    // For three handles with the focus on index 2, +1 gives 3, which equals the size, so nothing
    // moves; from index 0, -1 gives -1 and is stopped too.
    const auto target = (focused - handles.begin()) + delta;
    if (target < 0 || target >= qsizetype(handles.size()))
        return nullptr;
    (*focused)->unfocus();
    handles[target]->requestFocus();
    return handles[target];
}
