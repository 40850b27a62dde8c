#pragma once

#include <QLineEdit>

#include <functional>

enum class ClientField;

class ControllerRegistry;
class FocusHandle;
class TextBuffer;

// A client search input of the client panel: Enter with a text searches clients by it, Enter
// on an empty input moves the focus to the other client field without asking the server.
// Held-down Enter searches once.
class ClientSearchField : public QLineEdit {
    Q_OBJECT
public:
    // Runs the client search for `query`, coming from the field named `origin`.
    using SearchAction = std::function<void(const QString& query, ClientField origin)>;

protected:
    ClientSearchField(TextBuffer& text, FocusHandle& focus, const QString& hint, ClientField origin, SearchAction search,
                      std::function<void()> onEmptyEnter, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;

private:
    ClientField m_origin;
    SearchAction m_search;
    std::function<void()> m_onEmptyEnter;
};

// "Code client": empty, Enter goes to the client name field.
class ClientFieldCodeSearch final : public ClientSearchField {
    Q_OBJECT
public:
    ClientFieldCodeSearch(ControllerRegistry& registry, SearchAction search, QWidget* parent = nullptr);
};

// "Description client": empty, Enter goes back to the client code field.
class ClientFieldNameSearch final : public ClientSearchField {
    Q_OBJECT
public:
    ClientFieldNameSearch(ControllerRegistry& registry, SearchAction search, QWidget* parent = nullptr);
};
