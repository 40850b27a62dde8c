#pragma once

#include "core/focus_handle.h"

class QWidget;

// Sends every key event addressed to `owner`'s window to `handler` before the focused widget
// sees it, while `owner` is visible: a screen's own keys then win over what its inputs would do
// with them (Delete deleting a character). Keys of other windows (dialogs) are left alone. Ends
// with `owner`.
void installWindowKeyHandler(QWidget& owner, FocusHandle::KeyHandler handler);
