/*
 * Turns Enter in the client code and name inputs into either a search or a move to the other
 * input. ClientSearchField holds the shared key handling and gets its text buffer, focus handle
 * and two actions from outside; the two subclasses only supply these from the registry's
 * controllers. Both actions are called without a check, so they must be callable.
 */
#include "components/inputs/client_search_fields.h"

#include "controllers/client_controller.h"
#include "controllers/focus_controller.h"
#include "core/controller_registry.h"
#include "ui_kit/bindings.h"

#include <QKeyEvent>

ClientSearchField::ClientSearchField(TextBuffer& text, FocusHandle& focus, const QString& hint, ClientField origin,
                                     SearchAction search, std::function<void()> onEmptyEnter, QWidget* parent)
    : QLineEdit(parent), m_origin(origin), m_search(std::move(search)),
      m_onEmptyEnter(std::move(onEmptyEnter)) {
    setPlaceholderText(hint);
    bindText(text, *this);
    bindFocus(focus, *this);
}

void ClientSearchField::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // The repeat of a held key is accepted first and then dropped, so it neither searches again
    // nor reaches the parent widget.
    if (event->isAutoRepeat())
        return;
    // The text is not trimmed, so a single space counts as a query and is searched.
    if (text().isEmpty())
        m_onEmptyEnter();
    else
        m_search(text(), m_origin);
}

ClientFieldCodeSearch::ClientFieldCodeSearch(ControllerRegistry& registry, SearchAction search, QWidget* parent)
    : ClientSearchField(registry.get<ClientController>().clientCodeBuffer, registry.get<FocusController>().clientCodeFocus(),
                        QStringLiteral("Code client"), ClientField::Code, std::move(search),
                        [&registry] { registry.get<FocusController>().goToClientName(); }, parent) {
    setObjectName(QStringLiteral("clientCodeInput"));
}

ClientFieldNameSearch::ClientFieldNameSearch(ControllerRegistry& registry, SearchAction search, QWidget* parent)
    : ClientSearchField(registry.get<ClientController>().clientNameBuffer, registry.get<FocusController>().clientNameFocus(),
                        QStringLiteral("Description client"), ClientField::Name, std::move(search),
                        [&registry] { registry.get<FocusController>().goToClientCode(); }, parent) {
    setObjectName(QStringLiteral("clientNameInput"));
}
