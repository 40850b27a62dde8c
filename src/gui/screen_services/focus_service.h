#pragma once

#include "core/focus_handle.h"

#include <functional>
#include <vector>

class QDialog;

// Keyboard navigation of the list pickers (client picker, article picker): one focus handle
// per entry, moved with Up and Down. Stateless.
class FocusService final {
public:
    FocusService() = delete;

    // The key handler of a picker's entries, acting on key-down only:
    //  - Up / Down: the focus moves to the previous / next entry (no wrap-around), then
    //    `redraw` runs so that the highlight follows;
    //  - Enter: `onEnter` runs;
    //  - Escape: `dialog` (the picker) is closed, once, with the result false (rejected), and
    //    the key is consumed;
    //  - F1 to F12: swallowed, so the main window's commands cannot run under the picker.
    // Up, Down and Enter are reported as not handled after their action, like every other key.
    static FocusHandle::KeyHandler generateFocusOnKeyEventForList(QDialog* dialog,
                                                                  std::vector<FocusHandle*> handles,
                                                                  std::function<void()> onEnter,
                                                                  std::function<void()> redraw);

    // Moves the focus from the first handle that has it to the one `delta` places away and
    // returns that handle; null (and no move) when no handle has the focus or the target is
    // outside the list.
    static FocusHandle* moveFocus(int delta, const std::vector<FocusHandle*>& handles);
};
