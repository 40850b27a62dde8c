/*
 * Keeps one focus handle per row in step with a single list view. Changes of the current row and
 * of the keyboard focus both end in _followFocus, which records the focused row in m_focusedEntry;
 * the event filter then offers each key press to that row's handle before the view sees it. Enter
 * and clicks meet in chooseEntry, from which a subclass may call fetchChosenEntry. However the
 * picker ends, done gives up the fetch first.
 */
#include "components/dialogs/list_picker_dialog.h"

#include "core/app_error.h"
#include "core/focus_handle.h"
#include "gui/screen_services/focus_service.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/modal_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <memory>

namespace {

// Keys the list handler acts on: the list view must not act on them a second time.
bool isListHandlerKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Escape;
}

// Rows with room above and below their text.
class RoomyRows final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        constexpr int padding = 6;
        // The padding counts above and below: a row hinted 18 high becomes 30.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2 * padding);
    }
};

} // namespace

ListPickerDialog::ListPickerDialog(ControllerRegistry& registry, const QString& title,
                                   const QStringList& entryTexts, QWidget* screen)
    : QDialog(screen), m_list(new QListWidget(this)), m_choice(new ChosenEntryFetch(registry, this)) {
    QLabel* shownTitle = ModalDialog::title(*this, title);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setItemDelegate(new RoomyRows(m_list));
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Highlight, QColor(0xE0, 0xE0, 0xE0));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    m_list->setPalette(palette);
    // Handles are created in the order of the texts, one per row, so a row number is also an index
    // into m_handles.
    m_handles.reserve(std::size_t(entryTexts.size()));
    for (int index = 0; index < entryTexts.size(); ++index) {
        auto* handle = new FocusHandle(this);
        connect(handle, &FocusHandle::focusRequested, this, [this, index] {
            // Selecting the row comes before taking the keyboard, so that the focus arrives on the
            // requested entry and not on the one that was current. The last call does nothing when
            // the signal or the focus event has already brought m_focusedEntry up to date.
            m_list->setCurrentRow(index);
            m_list->setFocus(Qt::OtherFocusReason);
            _followFocus();
        });
        m_handles.push_back(handle);
    }
    m_list->addItems(entryTexts);
    m_list->setFixedSize(ModalDialog::shareOfWindow(screen, 0.5, 0.5));
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        _followFocus();
        _redraw();
    });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseEntry(m_list->row(item)); });

    // One handler shared by every entry: it holds the list of all handles, which must not be
    // copied once per entry.
    const auto keys = std::make_shared<FocusHandle::KeyHandler>(FocusService::generateFocusOnKeyEventForList(
        this, m_handles, [this] { _handleEnterKey(); }, [this] { _redraw(); }));
    for (FocusHandle* handle : m_handles)
        handle->setKeyHandler([keys](const QKeyEvent& event) { return (*keys)(event); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(shownTitle);
    layout->addWidget(m_list);
    // Asked for last, once the signals, the event filter and the key handlers are in place. An
    // empty list asks for nothing, and m_focusedEntry stays -1.
    if (!m_handles.empty())
        m_handles.front()->requestFocus();
}

int ListPickerDialog::highlightedEntry() const {
    // Reads the selection and not m_focusedEntry, because a row stays selected when the list loses
    // the keyboard focus.
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

void ListPickerDialog::_followFocus() {
    const int focused = m_list->hasFocus() ? m_list->currentRow() : -1;
    // Several signals can report the same move; only a real change reaches the handles. Going from
    // row 2 to row 3, handle 2 loses the focus, m_focusedEntry becomes 3, then handle 3 gains it,
    // so two handles never claim it together. A list without the keyboard focus counts as -1,
    // which only releases the old handle.
    if (focused == m_focusedEntry)
        return;
    if (m_focusedEntry >= 0)
        m_handles[std::size_t(m_focusedEntry)]->setHasFocus(false);
    m_focusedEntry = focused;
    if (focused >= 0)
        m_handles[std::size_t(focused)]->setHasFocus(true);
}

void ListPickerDialog::_redraw() {
    if (m_focusedEntry >= 0)
        m_list->scrollToItem(m_list->item(m_focusedEntry));
    m_list->viewport()->update();
}

bool ListPickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _followFocus();
    // Focus events also pass through here, so the view still receives them after _followFocus.
    // Without a focused entry there is no handle to ask, and the key goes on as usual.
    if (watched != m_list || event->type() != QEvent::KeyPress || m_focusedEntry < 0)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (m_handles[std::size_t(m_focusedEntry)]->handleKey(key) == KeyResult::Handled)
        return true;
    // A key the handle declined goes on to the view, except the five listed above, which stop here
    // in any case.
    return isListHandlerKey(key.key());
}

void ListPickerDialog::fetchChosenEntry(const Fetch& fetch, FetchRule rule) {
    m_choice->start(
        fetch,
        [this, rule](bool found) {
            // Accepting goes through done, so giveUp is also called from inside this callback of
            // the fetch. An entry not found leaves the picker open, silently when tellNotFound is
            // false.
            if (found)
                accept();
            else if (rule.tellNotFound)
                SnackBarService::showNotFound(this);
        },
        [this, rule](const AppError& error) {
            SnackBarService::showError(this, error);
            // The test is whether a result was given, not its value: 0, which is
            // QDialog::Rejected, closes the picker too.
            if (rule.resultAfterFailure)
                done(*rule.resultAfterFailure);
        });
}

void ListPickerDialog::done(int result) {
    // QDialog's accept and reject both pass through done, so this one place covers choosing,
    // Escape and closing the window. It comes before the base call, so that no answer arrives for
    // a picker already closed.
    m_choice->giveUp();
    QDialog::done(result);
}

void ListPickerDialog::_handleEnterKey() {
    if (m_focusedEntry >= 0)
        chooseEntry(m_focusedEntry);
}
