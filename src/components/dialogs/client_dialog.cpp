#include "components/dialogs/client_dialog.h"

#include "api/api_service.h"
#include "controllers/app_controller.h"
#include "core/controller_registry.h"
#include "core/focus_handle.h"
#include "services/focus_service.h"
#include "services/snackbar_service.h"
#include "ui_kit/modal_dialog.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Keys the list handler acts on: the list view must not act on them a second time.
bool isListHandlerKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Escape;
}

} // namespace

ClientDialog::ClientDialog(ControllerRegistry& registry, std::vector<Client> clients, ChooseAction onChosen,
                           QWidget* screen)
    : QDialog(screen), m_registry(registry), m_clients(std::move(clients)), m_onChosen(std::move(onChosen)),
      m_list(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Clients"));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 6px; }"
                                         "QListWidget::item:selected { background: #e0e0e0; color: black; }"));
    QStringList texts;
    texts.reserve(qsizetype(m_clients.size()));
    m_handles.reserve(m_clients.size());
    for (std::size_t index = 0; index < m_clients.size(); ++index) {
        texts << entryText(m_clients[index]);
        auto* handle = new FocusHandle(this);
        connect(handle, &FocusHandle::focusRequested, this, [this, index] {
            m_list->setCurrentRow(int(index));
            m_list->setFocus(Qt::OtherFocusReason);
            _followFocus();
        });
        m_handles.push_back(handle);
    }
    m_list->addItems(texts);
    m_list->setFixedSize(ModalDialog::shareOfWindow(screen, 0.5, 0.5));
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        _followFocus();
        _redraw();
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { _selectClient(m_list->row(item)); });

    // One handler shared by every entry: it holds the list of all handles, which must not be
    // copied once per entry.
    const auto keys = std::make_shared<FocusHandle::KeyHandler>(FocusService::generateFocusOnKeyEventForList(
        this, m_handles, [this] { _handleEnterKey(); }, [this] { _redraw(); }));
    for (FocusHandle* handle : m_handles)
        handle->setKeyHandler([keys](const QKeyEvent& event) { return (*keys)(event); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    if (!m_handles.empty())
        m_handles.front()->requestFocus();
}

QString ClientDialog::entryText(const Client& client) {
    QStringList parts{client.code, client.name, client.city};
    if (client.zipCode)
        parts << *client.zipCode;
    return parts.join(QStringLiteral(" - "));
}

int ClientDialog::highlightedEntry() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

void ClientDialog::_followFocus() {
    const int focused = m_list->hasFocus() ? m_list->currentRow() : -1;
    if (focused == m_focusedEntry)
        return;
    if (m_focusedEntry >= 0)
        m_handles[std::size_t(m_focusedEntry)]->setHasFocus(false);
    m_focusedEntry = focused;
    if (focused >= 0)
        m_handles[std::size_t(focused)]->setHasFocus(true);
}

void ClientDialog::_redraw() {
    if (m_focusedEntry >= 0)
        m_list->scrollToItem(m_list->item(m_focusedEntry));
    m_list->viewport()->update();
}

bool ClientDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _followFocus();
    if (watched != m_list || event->type() != QEvent::KeyPress || m_focusedEntry < 0)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (m_handles[std::size_t(m_focusedEntry)]->handleKey(key) == KeyResult::Handled)
        return true;
    return isListHandlerKey(key.key());
}

void ClientDialog::_handleEnterKey() {
    if (m_focusedEntry >= 0)
        _selectClient(m_focusedEntry);
}

void ClientDialog::_selectClient(int index) {
    if (m_choosing || index < 0)
        return;
    m_choosing = true;
    auto& app = m_registry.get<AppController>();
    app.setLoading(true);
    const auto failed = [this, &app](const AppError& error) {
        m_choosing = false;
        app.setLoading(false);
        SnackBarService::showError(this, error);
        reject();
    };
    try {
        ApiService().getClient(
            this, m_clients[std::size_t(index)].id,
            [this, &app](std::optional<Client> client) {
                m_choosing = false;
                if (!client) {
                    app.setLoading(false);
                    SnackBarService::showNotFound(this);
                    return;
                }
                m_onChosen(*client);
                app.setLoading(false);
                accept();
            },
            failed);
    } catch (const AppError& error) {
        failed(error);
    }
}

void ClientDialog::done(int result) {
    // Closed (Escape) while the chosen client was on its way: that answer will not come back
    // here, so the progress bar must not stay on.
    if (m_choosing) {
        m_choosing = false;
        m_registry.get<AppController>().setLoading(false);
    }
    QDialog::done(result);
}
