/*
 * Shows the day's costs as editable rows that follow the controller's row states. Opening builds a
 * stack with a progress page and asks the controller for the lines, unless it still holds unsaved
 * rows, which are shown straight away. Once the rows are there, showRows adds the real page and
 * connects the controller's change signal to syncRows, which adds, removes and reorders row
 * widgets to match the states. The controller owns the data and this window keeps only widgets, so
 * saving just tells the controller to save and closes.
 */
#include "components/dialogs/costs_dialog.h"

#include "components/dialogs/costs_query_dialog.h"
#include "core/controller_registry.h"
#include "core/date_service.h"
#include "core/focus_handle.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/modal_dialog.h"
#include "ui_kit/snack_bar.h"
#include "ui_kit/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {

// Written with combining marks (U+0302 after the "u", U+0301 after the last "e"), as the
// cash desk has always shown it.
const QString savedText = QStringLiteral(u"Cou\u0302ts sauvegarde\u0301s");

// The titles take their widths from costColumnWidth with the content width that the rows are given
// too, and the stretches on both sides centre them. The titles must stay in the order of
// CostColumn, since the loop index serves for both.
QWidget* makeHeaders(int contentWidth, QWidget* parent) {
    static const std::array<const char*, costColumnCount> titles{"Code", "Désignation", "N° pièce",
                                                                "Montant", "Taux", "Montant TVA"};
    auto* headers = new QWidget(parent);
    auto* layout = new QHBoxLayout(headers);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    for (int index = 0; index < costColumnCount; ++index) {
        auto* title = new QLabel(QString::fromUtf8(titles[static_cast<std::size_t>(index)]), headers);
        title->setAlignment(Qt::AlignCenter);
        title->setFixedWidth(costColumnWidth(static_cast<CostColumn>(index), contentWidth));
        Theme::markAsTableCell(*title, Qt::black);
        layout->addWidget(title);
    }
    layout->addStretch(1);
    return headers;
}

} // namespace

CostsDialog* CostsDialog::open(QWidget* parent, ControllerRegistry& registry, CostsCatalogueOpener openCatalogue) {
    // The default opener keeps the window beneath this dialog, used to size the picker, apart from
    // the screen it opens over, which is passed on each call. The window is held in a QPointer,
    // which turns null if that window is destroyed first.
    if (!openCatalogue) {
        openCatalogue = [&costs = registry.get<CostsController>(), mainWindow = QPointer<QWidget>(parent)](
                            QWidget* screen, Cost& cost) { CostsQueryDialog::openForRow(screen, mainWindow, costs, cost); };
    }
    auto* dialog = new CostsDialog(parent, registry, std::move(openCatalogue));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The qualified name is needed because the static open() of this class hides the one inherited
    // from QDialog.
    dialog->QDialog::open();
    return dialog;
}

CostsDialog::CostsDialog(QWidget* parent, ControllerRegistry& registry, CostsCatalogueOpener openCatalogue)
    : QDialog(parent),
      m_controller(registry.get<CostsController>()),
      m_openCatalogue(std::move(openCatalogue)),
      m_contentWidth(parent ? parent->window()->width() * 7 / 10 : 700),
      m_content(new QStackedWidget(this)),
      m_progress(new QProgressBar(this)),
      m_unsavedNotice(new QLabel(QStringLiteral("Ces frais n'ont pas encore été sauvegardés : "
                                                "enregistrez-les à nouveau."),
                                 this)),
      m_cancelButton(new QPushButton(QStringLiteral("Annuler"), this)),
      m_saveButton(new QPushButton(QStringLiteral("Enregistrer"), this)) {
    QLabel* title = ModalDialog::title(*this, QStringLiteral("Frais de caisse du jour - Caisse n°xxx - ")
                                                  + DateService::getFormattedDate(QDate::currentDate()));

    // Seven tenths of the window in whole pixels, as for the width: a height of 1001 gives 7007 /
    // 10 = 700. Without a parent a fixed size is used.
    const int contentHeight = parent ? parent->window()->height() * 7 / 10 : 500;
    m_content->setFixedSize(m_contentWidth, contentHeight);
    m_progress->setRange(0, 0); // busy indicator
    auto* progressPage = new QWidget(m_content);
    auto* progressLayout = new QVBoxLayout(progressPage);
    progressLayout->addWidget(m_progress, 0, Qt::AlignCenter);
    // This page has to be added first: isLoading() recognises it by index 0.
    m_content->addWidget(progressPage);

    m_unsavedNotice->setObjectName(QStringLiteral("unsavedCostsNotice"));
    Theme::setTextColor(*m_unsavedNotice, QColor(0xE6, 0x51, 0x00));
    Theme::setText(*m_unsavedNotice, Theme::bodyTextPixelSize, true);
    m_unsavedNotice->hide();

    // Enter belongs to the inputs, never to a button.
    m_cancelButton->setAutoDefault(false);
    m_saveButton->setAutoDefault(false);
    // Nothing may overwrite the server's costs before they are shown.
    m_saveButton->setEnabled(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, &CostsDialog::save);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_unsavedNotice);
    layout->addWidget(m_content);
    layout->addLayout(buttons);

    // The message bar is created before loading starts, because a failed load is reported over
    // this very dialog.
    new SnackBar(this);
    loadRows();
}

bool CostsDialog::isLoading() const { return m_content->currentIndex() == 0; }

// Reads the rows back from the layout, so their order is the order on screen. Before showRows has
// run there is no layout and the list is empty. The stretch at the end has no widget, so the cast
// gives null and it is skipped.
QList<CostRow*> CostsDialog::rows() const {
    QList<CostRow*> shown;
    if (!m_rowsLayout)
        return shown;
    for (int index = 0; index < m_rowsLayout->count(); ++index) {
        if (auto* row = qobject_cast<CostRow*>(m_rowsLayout->itemAt(index)->widget()))
            shown.append(row);
    }
    return shown;
}

void CostsDialog::loadRows() {
    // Rows whose save has not been confirmed are offered again rather than the server's lines.
    if (m_controller.hasUnsavedRows()) {
        showRows();
        return;
    }
    // On failure the progress page stays and saving stays disabled, since only showRows changes
    // either of them.
    m_controller.loadCurrentLines(
        this, [this] { showRows(); }, [this](const AppError& error) { SnackBarService::showError(this, error); });
}

void CostsDialog::showRows() {
    auto* page = new QWidget(m_content);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(makeHeaders(m_contentWidth, page));

    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_rowsBox = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    // This stretch remains the last item, as syncRows inserts the rows in front of it; it keeps a
    // short list at the top.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rowsBox);
    pageLayout->addWidget(scroll, 1);
    // Keys move the focus down a long list; keep the focused input in sight.
    connect(qApp, &QApplication::focusChanged, scroll, [scroll, this](QWidget*, QWidget* now) {
        // The signal reports focus changes in the whole application, so inputs outside the rows
        // are filtered out. With scroll as the context object, the connection ends when the scroll
        // area is destroyed.
        if (now && m_rowsBox->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });

    m_content->addWidget(page);
    m_content->setCurrentWidget(page);
    m_unsavedNotice->setVisible(m_controller.hasUnsavedRows());
    m_saveButton->setEnabled(true);
    // Connected only now because syncRows needs m_rowsLayout and m_rowsBox. The direct call that
    // follows creates the first rows, as the signal covers only later changes.
    connect(&m_controller, &CostsController::changed, this, &CostsDialog::syncRows);
    syncRows();
}

// Matches widgets to states by address, so a row that remains keeps its widget and whatever the
// user was doing in it. With rows A, B, C shown and states A, C, D, B is hidden and deleted later,
// A and C go back to positions 0 and 1, and D gets a new widget at 2 and then the focus.
void CostsDialog::syncRows() {
    const std::vector<CostRowState*>& states = m_controller.rows();
    // The list must be taken before the loop empties the layout, since rows() reads it from there.
    QList<CostRow*> shown = rows();
    for (CostRow* row : shown) {
        // Every row leaves the layout, including those that stay, so that only the stretch is left
        // and each position below equals the layout index.
        m_rowsLayout->removeWidget(row);
        if (std::find(states.begin(), states.end(), &row->state()) == states.end()) {
            row->hide();
            row->deleteLater(); // it may be the receiver of the key being handled
        }
    }

    std::vector<CostRowState*> appeared;
    for (int position = 0; position < static_cast<int>(states.size()); ++position) {
        CostRowState* state = states[static_cast<std::size_t>(position)];
        const auto existing = std::find_if(shown.begin(), shown.end(),
                                           [state](const CostRow* row) { return &row->state() == state; });
        // Rows dropped above are still in shown, but their states are no longer in the list, so
        // they cannot be picked here.
        CostRow* row = existing != shown.end() ? *existing
                                               : new CostRow(*state, m_controller, m_openCatalogue, m_contentWidth, m_rowsBox);
        if (existing == shown.end())
            appeared.push_back(state);
        m_rowsLayout->insertWidget(position, row);
        row->show();
    }
    // A row takes the focus when it first appears; of several, the last one keeps it.
    for (CostRowState* state : appeared)
        state->focus(CostColumn::Code).requestFocus();
}

void CostsDialog::save() {
    // The dialog closes at once; the outcome is told over the window beneath it.
    const QPointer<QWidget> screen = parentWidget();
    // The callbacks hold the window beneath and not this dialog, which is deleted on closing and
    // may be gone when the answer comes. The QPointer covers that window being destroyed in the
    // meantime.
    m_controller.saveCosts([screen] { SnackBarService::showSuccess(screen, savedText); },
                           [screen](const AppError& error) { SnackBarService::showError(screen, error); });
    accept();
}
