#pragma once

#include <QScrollArea>

class ClientDescriptionCard;
class ControllerRegistry;
class QVBoxLayout;

// The side column of the invoice tab, scrolling, from top to bottom: the chosen client's
// details, then the place of the client's unpaid invoices card (shown while a client is
// chosen) and the place of the price panel; the invoice entry puts each card into its own
// layout below. When it must scroll, it shows its bottom.
class ClientSide final : public QScrollArea {
    Q_OBJECT
public:
    explicit ClientSide(ControllerRegistry& registry, QWidget* parent = nullptr);

    ClientDescriptionCard* descriptionCard() const { return m_descriptionCard; }
    // Where UnpaidInvoiceCard goes.
    QVBoxLayout* unpaidInvoicesPlace() const { return m_unpaidInvoicesPlace; }
    // Where PriceCard goes.
    QVBoxLayout* priceCardPlace() const { return m_priceCardPlace; }

private:
    ClientDescriptionCard* m_descriptionCard;
    QVBoxLayout* m_unpaidInvoicesPlace;
    QVBoxLayout* m_priceCardPlace;
};
