/*
 * Asks a yes-or-no question and passes the result to a callback. checkOverride is the way in: with
 * an empty table it answers before returning, otherwise it opens the dialog and the answer comes
 * later, when the dialog finishes. Callers must therefore put what follows in the callback, not
 * after the call.
 */
#include "components/dialogs/override_dialog.h"

#include "controllers/table_controller.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

OverrideDialog::OverrideDialog(const QString& question, QWidget* parent)
    : QDialog(parent), m_cancelButton(Theme::coloredButton(QStringLiteral("Annuler"), Theme::error(), this)),
      m_confirmButton(Theme::coloredButton(QStringLiteral("Confirmer"), Theme::success(), this)) {
    QLabel* title = ModalDialog::title(*this, titleText);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    auto* text = new QLabel(question, this);
    text->setObjectName(QStringLiteral("overrideQuestion"));
    text->setWordWrap(true);
    // Shown literally, so that characters resembling markup in a question are not interpreted.
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_confirmButton);
    layout->addLayout(buttons);
    m_cancelButton->setFocus();
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirmButton, &QPushButton::clicked, this, &QDialog::accept);
}

void OverrideDialog::checkOverride(QWidget* host, const TableController& table, const QString& question,
                                   std::function<void(bool replace)> answer) {
    if (table.isEmpty()) {
        answer(true);
        return;
    }
    auto* dialog = new OverrideDialog(question, host);
    // The host is held through a QPointer because it may be destroyed while the question is open;
    // the answer is still given then.
    connect(dialog, &QDialog::finished, dialog,
            [host = QPointer<QWidget>(host), answer = std::move(answer)](int result) {
                // The keyboard goes back to the window asked over, even without a window manager
                // to give it back.
                if (host)
                    host->window()->activateWindow();
                // The host window is activated before this call, so a window that the callback
                // opens is not covered by it. Any result other than Accepted means no.
                answer(result == QDialog::Accepted);
            });
    ModalDialog::open(*dialog);
}
