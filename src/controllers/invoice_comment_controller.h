#pragma once

#include "core/observable.h"
#include "core/text_buffer.h"

#include <QString>

// The free comment of the invoice being entered. The comment dialog edits the buffer itself,
// so nothing watches this controller and it never notifies.
class InvoiceCommentController final : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // Lives as long as the controller, so an input bound to it stays bound.
    TextBuffer commentBuffer;

    // Empties the comment (a new invoice), or sets the comment of a loaded pending invoice.
    void setComment(const QString& comment = {}) { commentBuffer.setText(comment); }
};
