#include "components/dialogs/list_picker_dialog.h"

#include "core/focus_handle.h"
#include "services/focus_service.h"
#include "ui_kit/bindings.h"
#include "ui_kit/modal_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace {

const QColor focusedEntryBackground(0xE0, 0xE0, 0xE0);

// One entry of the list: focusable, chosen by a click.
class PickerEntry : public QLabel {
public:
    PickerEntry(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {
        setTextFormat(Qt::PlainText);
        setFocusPolicy(Qt::StrongFocus);
        setContentsMargins(8, 6, 8, 6);
        QPalette shade = palette();
        shade.setColor(QPalette::Window, focusedEntryBackground);
        setPalette(shade);
    }

    void setHighlighted(bool highlighted) {
        // The palette's Window colour is painted only while the background is filled.
        setAutoFillBackground(highlighted);
        update();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // The list's key handler has already moved the focus: the scroll area must not also
        // scroll the list by a step.
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
            event->accept();
        else
            QLabel::keyPressEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

ListPickerDialog::ListPickerDialog(const QString& title, const QStringList& entryTexts, QWidget* screen)
    : QDialog(screen), m_scrollArea(new QScrollArea(this)) {
    setWindowTitle(title);
    auto* list = new QWidget(m_scrollArea);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    for (int index = 0; index < entryTexts.size(); ++index) {
        auto* entry = new PickerEntry(entryTexts[index], [this, index] { chooseEntry(index); }, list);
        auto* handle = new FocusHandle(this);
        bindFocus(*handle, *entry);
        connect(handle, &FocusHandle::focusChanged, this, [this](bool focused) {
            if (focused)
                _redraw();
        });
        listLayout->addWidget(entry);
        m_entries.push_back(entry);
        m_handles.push_back(handle);
    }
    listLayout->addStretch(1);
    const auto keys = FocusService::generateFocusOnKeyEventForList(this, m_handles, [this] { _handleEnterKey(); },
                                                                   [this] { _redraw(); });
    for (FocusHandle* handle : m_handles)
        handle->setKeyHandler(keys);

    m_scrollArea->setWidget(list);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFixedSize(ModalDialog::shareOfWindow(screen, 0.5, 0.5));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scrollArea);
    if (!m_handles.empty())
        m_handles.front()->requestFocus();
}

void ListPickerDialog::_redraw() {
    int focused = -1;
    for (std::size_t index = 0; index < m_handles.size(); ++index) {
        if (m_handles[index]->hasFocus())
            focused = int(index);
    }
    if (focused == m_highlighted)
        return;
    if (m_highlighted >= 0)
        static_cast<PickerEntry*>(entry(m_highlighted))->setHighlighted(false);
    m_highlighted = focused;
    if (focused >= 0) {
        static_cast<PickerEntry*>(entry(focused))->setHighlighted(true);
        m_scrollArea->ensureWidgetVisible(entry(focused));
    }
}

void ListPickerDialog::_handleEnterKey() {
    for (std::size_t index = 0; index < m_handles.size(); ++index) {
        if (m_handles[index]->hasFocus()) {
            chooseEntry(int(index));
            return;
        }
    }
}
