#include "wrappers/client_side.h"

#include "components/cards/client_description_card.h"

#include <QScrollBar>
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
    // A column taller than its view shows its bottom, where the price panel's totals are: a
    // cashier at the keyboard cannot scroll it (the smallest screen, 1024 x 700, with a client's
    // unpaid invoice shown in detail). The mouse still scrolls it up until it changes height.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { verticalScrollBar()->setValue(maximum); });
}
