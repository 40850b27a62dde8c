#include "components/cards/client_description_card.h"

#include "components/cards/client_value_text.h"
#include "controllers/client_controller.h"
#include "core/controller_registry.h"
#include "ui_kit/elided_label.h"

#include <QGridLayout>
#include <QLabel>

ClientDescriptionCard::ClientDescriptionCard(ControllerRegistry& registry, QWidget* parent)
    : QFrame(parent), m_registry(registry) {
    setObjectName(QStringLiteral("clientDescriptionCard"));
    setFrameShape(QFrame::StyledPanel);
    const std::array<QString, RowCount> labels{
        QStringLiteral("SIRET :"),     QStringLiteral("Email :"),           QStringLiteral("Adresse :"),
        QStringLiteral("Téléphone :"), QStringLiteral("Crédit autorisé :"), QStringLiteral("Code remise :"),
    };
    auto* layout = new QGridLayout(this);
    layout->setColumnStretch(1, 1);
    for (int row = 0; row < RowCount; ++row) {
        layout->addWidget(new QLabel(labels[row], this), row, 0, Qt::AlignLeft | Qt::AlignTop);
        // Long values (an e-mail address, a SIRET) are cut rather than widening the side column.
        m_values[row] = row == Address ? new QLabel(this) : new ElidedLabel(this);
        m_values[row]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_values[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(m_values[row], row, 1);
    }
    m_values[Address]->setWordWrap(true);
    connect(&registry.get<ClientController>(), &Observable::changed, this, &ClientDescriptionCard::showClient);
    showClient();
}

void ClientDescriptionCard::showClient() {
    const std::optional<Client>& client = m_registry.get<ClientController>().client();
    const auto field = [&client](std::optional<QString> Client::*member) {
        return clientValueText(client ? (*client).*member : std::nullopt);
    };
    m_values[Siret]->setText(field(&Client::siret));
    m_values[Email]->setText(field(&Client::email));
    m_values[Address]->setText(field(&Client::address));
    m_values[Phone]->setText(field(&Client::phone));
    m_values[AllowedCredit]->setText(
        client ? (client->allowedCredit ? QStringLiteral("Oui") : QStringLiteral("Non")) : QStringLiteral("-"));
    m_values[RebateCode]->setText(clientValueText(client && client->rebate ? std::optional(client->rebate->code)
                                                                           : std::nullopt));
}
