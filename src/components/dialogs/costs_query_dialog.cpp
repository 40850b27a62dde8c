/*
 * Fetches the catalogue of costs first and creates the picker only once it has arrived, so no
 * empty window appears while waiting. The picker keeps the catalogue beside a list of the same
 * order, and a chosen row is looked up there and given to the callback before closing. For a cost
 * row, that callback writes into the row's two text buffers.
 */
#include "components/dialogs/costs_query_dialog.h"

#include "controllers/costs_controller.h"
#include "core/text_buffer.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/modal_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

void CostsQueryDialog::open(QWidget* parent, const QWidget* mainWindow, CostsController& costs, Chosen onChosen) {
    costs.fetchCatalogue(
        parent,
        [parent, mainWindow = QPointer<const QWidget>(mainWindow), onChosen](std::vector<Cost> catalogue) {
            ModalDialog::open(*new CostsQueryDialog(std::move(catalogue), onChosen, parent, mainWindow));
        },
        [parent](const AppError& error) { SnackBarService::showError(parent, error); });
}

void CostsQueryDialog::openForRow(QWidget* parent, const QWidget* mainWindow, CostsController& costs, Cost& cost) {
    // The row may be removed while the catalogue is on its way or on screen.
    const QPointer<TextBuffer> code = cost.codeBuffer.get();
    const QPointer<TextBuffer> designation = cost.designationBuffer.get();
    // Only the two watched buffers are captured, not the cost, because the row can disappear
    // before a choice is made.
    open(parent, mainWindow, costs, [code, designation](const Cost& chosen) {
        // Each buffer is checked on its own, and a value absent from the catalogue entry clears
        // the matching input.
        if (designation)
            designation->setText(chosen.designation.value_or(QString()));
        if (code)
            code->setText(chosen.code.value_or(QString()));
    });
}

CostsQueryDialog::CostsQueryDialog(std::vector<Cost> catalogue, Chosen onChosen, QWidget* parent,
                                   const QWidget* mainWindow)
    : QDialog(parent), m_catalogue(std::move(catalogue)), m_onChosen(std::move(onChosen)), m_list(new QListWidget(this)) {
    QLabel* title = ModalDialog::title(*this, QStringLiteral("Choisir un Frais"));
    m_list->setFixedSize(ModalDialog::shareOfWindow(mainWindow, 0.4, 0.6));
    m_list->setUniformItemSizes(true);
    // A cost without a designation still gets an entry, an empty one, so that list rows and
    // catalogue indexes stay equal. choose() relies on this, so the list must not be sorted or
    // filtered by itself.
    for (const Cost& cost : m_catalogue)
        m_list->addItem(cost.designation.value_or(QString()));
    // Selecting the first entry lets Enter choose it without moving first; an empty catalogue has
    // nothing to select.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(m_list->row(item)); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_list);
    m_list->setFocus();
}

void CostsQueryDialog::choose(int row) {
    // A double click activates after its first click has already chosen.
    if (!isVisible() || row < 0 || row >= static_cast<int>(m_catalogue.size()))
        return;
    // The entry is handed over while the catalogue and this picker still exist. accept() then
    // hides the window, which makes the visibility check above stop a second signal.
    m_onChosen(m_catalogue[static_cast<std::size_t>(row)]);
    accept();
}

// Accepting and rejecting both end here, so the window beneath is activated again whether or not
// an entry was chosen.
void CostsQueryDialog::done(int result) {
    QDialog::done(result);
    if (QWidget* beneath = parentWidget())
        beneath->window()->activateWindow();
}
