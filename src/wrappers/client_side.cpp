#include "wrappers/client_side.h"

#include "components/cards/client_description_card.h"

#include <QVBoxLayout>

ClientSide::ClientSide(ControllerRegistry& registry, QWidget* parent)
    : QScrollArea(parent), m_unpaidInvoicesPlace(new QVBoxLayout), m_priceCardPlace(new QVBoxLayout) {
    setObjectName(QStringLiteral("clientSide"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // The column keeps its share of the window: its cards fit the width and scroll only downwards.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget(this);
    m_descriptionCard = new ClientDescriptionCard(registry, column);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each card keeps the height its content needs; the column scrolls when they do not fit.
    m_descriptionCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    layout->addWidget(m_descriptionCard);
    layout->addLayout(m_unpaidInvoicesPlace);
    layout->addLayout(m_priceCardPlace);
    layout->addStretch(1);
    setWidget(column);
}
