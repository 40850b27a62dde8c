#pragma once

#include <QString>

class ClientController;
class QWidget;
struct Client;

// The check every operation that needs a client starts with.
class ClientCheck final {
public:
    ClientCheck() = delete;

    static inline const QString noClientText = QStringLiteral("Veuillez sélectionner un client");

    // The chosen client; without one, shows noClientText as an error on the screen of
    // `context` and gives null.
    static const Client* chosenClientOrShowError(const ClientController& clients, QWidget* context);
};
