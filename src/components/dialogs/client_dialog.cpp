#include "components/dialogs/client_dialog.h"

#include "api/api_service.h"
#include "controllers/app_controller.h"
#include "core/controller_registry.h"
#include "core/focus_handle.h"
#include "services/focus_service.h"
#include "services/snackbar_service.h"
#include "ui_kit/bindings.h"
#include "ui_kit/modal_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor focusedEntryBackground(0xE0, 0xE0, 0xE0);

// One client of the list: focusable, chosen by a click.
class ClientEntry : public QLabel {
public:
    ClientEntry(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {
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

ClientDialog::ClientDialog(ControllerRegistry& registry, std::vector<Client> clients, ChooseAction onChosen,
                           QWidget* screen)
    : QDialog(screen), m_registry(registry), m_clients(std::move(clients)), m_onChosen(std::move(onChosen)),
      m_scrollArea(new QScrollArea(this)) {
    setWindowTitle(QStringLiteral("Clients"));
    auto* list = new QWidget(m_scrollArea);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    m_handles.reserve(m_clients.size());
    m_entries.reserve(m_clients.size());
    for (std::size_t index = 0; index < m_clients.size(); ++index) {
        auto* entry = new ClientEntry(entryText(m_clients[index]), [this, index] { _selectClient(int(index)); }, list);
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

QString ClientDialog::entryText(const Client& client) {
    QStringList parts{client.code, client.name, client.city};
    if (client.zipCode)
        parts << *client.zipCode;
    return parts.join(QStringLiteral(" - "));
}

void ClientDialog::_redraw() {
    int focused = -1;
    for (std::size_t index = 0; index < m_handles.size(); ++index) {
        if (m_handles[index]->hasFocus())
            focused = int(index);
    }
    if (focused == m_highlighted)
        return;
    if (m_highlighted >= 0)
        static_cast<ClientEntry*>(entry(m_highlighted))->setHighlighted(false);
    m_highlighted = focused;
    if (focused >= 0) {
        static_cast<ClientEntry*>(entry(focused))->setHighlighted(true);
        m_scrollArea->ensureWidgetVisible(entry(focused));
    }
}

void ClientDialog::_handleEnterKey() {
    for (std::size_t index = 0; index < m_handles.size(); ++index) {
        if (m_handles[index]->hasFocus()) {
            _selectClient(int(index));
            return;
        }
    }
}

void ClientDialog::_selectClient(int index) {
    if (m_choosing)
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
