#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

class ControllerRegistry;
class QWidget;
struct Client;

// The client search of the client panel, from the "Code client" or "Description client" field:
// a short pause, then the server's matches. No match tells the cashier and puts the focus back
// in the field used; one match is fetched in full and chosen at once; several open the client
// picker. Choosing a client starts a new invoice for it.
//
// A search started while an earlier one is still waiting or on its way replaces it: the
// earlier answer is dropped when it arrives, so it can never overwrite the newer one.
class ClientSearch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{300};
    static inline const QString noMatchText = QStringLiteral("Aucun client correspondant");
    // The field a search came from.
    static inline const QString fromCodeField = QStringLiteral("clientCodeInput");
    static inline const QString fromNameField = QStringLiteral("clientNameInput");

    using ScreenRule = std::function<QWidget*()>;

    // `messageScreen` gives the screen whose message bar tells the cashier; `pickerScreen` the
    // screen the picker opens over (the dialog controller's rule for search lists, asked only
    // when the picker opens).
    ClientSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                 QObject* parent = nullptr);

    // The pause before the request is sent; tests shorten it.
    void setDelay(std::chrono::milliseconds delay) { m_delay.setInterval(delay); }

    // Searches clients by `query`; `origin` is fromCodeField or fromNameField.
    void search(const QString& query, const QString& origin);

    // Makes `client` the client of a new invoice: the previous invoice is dropped, the client
    // is selected, the grid has one empty line and its first cell takes the focus.
    void chooseClient(const Client& client);

private:
    void _send();
    void _onMatches(const std::vector<Client>& clients, const QString& origin);
    void _fetchAndChoose(qint64 clientId);
    void _openPicker(std::vector<Client> clients);
    // True while no newer search has started since the one numbered `generation`.
    bool _isCurrent(quint64 generation) const { return generation == m_generation; }
    void _setLoading(bool loading);

    ControllerRegistry& m_registry;
    ScreenRule m_messageScreen;
    ScreenRule m_pickerScreen;
    QTimer m_delay;
    QString m_query;
    QString m_origin;
    quint64 m_generation = 0;
};
