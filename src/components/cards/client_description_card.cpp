#include "components/cards/client_description_card.h"

#include "components/cards/card_parts.h"

#include "components/cards/client_value_text.h"
#include "controllers/client_controller.h"
#include "core/controller_registry.h"
#include "ui_kit/elided_label.h"

#include <QFormLayout>
#include <QLabel>

namespace {

// Room for a short value ("Oui", a rebate code) and the start of a long one beside its label.
constexpr int valueMinimumWidth = 80;
constexpr int detailRowSpacing = 2;

// A value the cashier can select with the mouse, to copy an e-mail address or a SIRET. Qt keeps
// a text document for every selectable label, and the code that reads and draws it; the value
// becomes selectable when the pointer first comes over it, not for every value of every card.
class SelectableValue final : public ElidedLabel {
public:
    using ElidedLabel::ElidedLabel;

protected:
    void enterEvent(QEnterEvent* event) override {
        if (!(textInteractionFlags() & Qt::TextSelectableByMouse))
            setTextInteractionFlags(Qt::TextSelectableByMouse);
        ElidedLabel::enterEvent(event);
    }
};

} // namespace

ClientDescriptionCard::ClientDescriptionCard(ControllerRegistry& registry, QWidget* parent)
    : QFrame(parent), m_registry(registry) {
    setObjectName(QStringLiteral("clientDescriptionCard"));
    setFrameShape(QFrame::StyledPanel);
    const std::array<QString, RowCount> labels{
        QStringLiteral("SIRET :"),     QStringLiteral("Email :"),           QStringLiteral("Adresse :"),
        QStringLiteral("Téléphone :"), QStringLiteral("Crédit autorisé :"), QStringLiteral("Code remise :"),
    };
    auto* layout = new QFormLayout(this);
    CardParts::setSideCardMargins(*layout);
    // On a narrow window a value goes under its label rather than being squeezed beside it.
    layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Rows close together, so the cards below fit a 768-pixel-high screen.
    layout->setVerticalSpacing(detailRowSpacing);
    for (int row = 0; row < RowCount; ++row) {
        // Long values (an address, an e-mail address, a SIRET) are cut rather than widening or
        // lengthening the side column, whose price panel must stay in sight.
        m_values[row] = new SelectableValue(this);
        m_values[row]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_values[row]->setMinimumWidth(valueMinimumWidth);
        layout->addRow(new QLabel(labels[row], this), m_values[row]);
    }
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
