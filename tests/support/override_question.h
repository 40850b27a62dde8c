#pragma once

#include "components/dialogs/override_dialog.h"
#include "support/key_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The "Attention" question over the program, answered with the keys a cashier would use.
namespace OverrideQuestion {

// The question if it is the modal dialog on top, ready for keys; null otherwise.
inline OverrideDialog* shown() {
    auto* question = qobject_cast<OverrideDialog*>(QApplication::activeModalWidget());
    return question && question->isActiveWindow() ? question : nullptr;
}

inline QString text(const OverrideDialog& question) {
    return question.findChild<QLabel*>(QStringLiteral("overrideQuestion"))->text();
}

// Waits for the question, answers it with `keys` and waits until it is gone; false when it
// never came or stayed.
inline bool answer(const QList<Qt::Key>& keys) {
    if (!QTest::qWaitFor([] { return shown() != nullptr; }))
        return false;
    QPointer<OverrideDialog> question = shown();
    for (Qt::Key key : keys)
        KeyHelpers::press(*question, key);
    return QTest::qWaitFor([&question] { return !question || !question->isVisible(); });
}

// From "Annuler", where the focus starts, to "Confirmer", then Enter.
inline bool confirm() { return answer({Qt::Key_Tab, Qt::Key_Return}); }

} // namespace OverrideQuestion
