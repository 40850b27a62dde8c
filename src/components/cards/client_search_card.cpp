/*
 * Lays out the client search fields, the store choice, the due date and the chosen client's dates
 * and balance, and keeps them in step with two sources. ClientController's changes refill the
 * texts and rebuild the store row; the window's resizing recomputes the field widths, which are
 * shares of the window and not of the card. The store dropdown exists only while a client is
 * chosen, so code that sizes it tests the pointer first.
 */
#include "components/cards/client_search_card.h"

#include "components/cards/client_value_text.h"
#include "components/inputs/due_date_field.h"
#include "components/inputs/dropdown_store.h"
#include "controllers/client_controller.h"
#include "core/controller_registry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shares of the window's width.
constexpr double codeFieldShare = 0.10;
constexpr double nameFieldShare = 0.15;
constexpr double dueDateShare = 0.10;
constexpr double storeDropdownShare = 0.09;

// On a narrow window the client's code and name fields give way, down to this width (the start
// of their text stays readable); the other fields keep their share.
constexpr int searchFieldMinimumWidth = 80;

// Measures the top-level window: at 1024 wide, a share of 0.10 gives 102 and one of 0.15 gives
// 154.
int shareOf(const QWidget& widget, double share) { return qRound(widget.window()->width() * share); }

} // namespace

ClientSearchCard::ClientSearchCard(ControllerRegistry& registry, ClientSearchField::SearchAction search,
                                   QWidget* parent)
    : QFrame(parent), m_registry(registry), m_codeField(new ClientFieldCodeSearch(registry, search, this)),
      m_nameField(new ClientFieldNameSearch(registry, search, this)), m_dueDateField(new DueDateField(registry, this)),
      m_storeSlot(new QHBoxLayout), m_lastInvoiceDate(new QLabel(this)), m_lastPaymentDate(new QLabel(this)),
      m_balance(new QLabel(this)) {
    setObjectName(QStringLiteral("clientSearchCard"));
    setFrameShape(QFrame::StyledPanel);

    auto* clientGroup = new QHBoxLayout;
    clientGroup->addWidget(new QLabel(QStringLiteral("Client: "), this));
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{m_codeField, m_nameField}) {
        field->setSizePolicy(QSizePolicy::Expanding, field->sizePolicy().verticalPolicy());
        clientGroup->addWidget(field, 1);
    }
    // Takes up the room left once both fields have reached their maximum width.
    clientGroup->addStretch(1);
    m_storeSlot->setContentsMargins(0, 0, 0, 0);

    auto* firstRow = new QHBoxLayout;
    firstRow->addLayout(clientGroup, 2);
    // The slot stays in the row even when empty, which keeps the store's place between the client
    // fields and the due date.
    firstRow->addLayout(m_storeSlot, 1);
    firstRow->addWidget(new QLabel(QStringLiteral("Date d'échéance :"), this));
    firstRow->addWidget(m_dueDateField);

    m_balance->setObjectName(QStringLiteral("clientBalance"));
    QFont bold = m_balance->font();
    bold.setBold(true);
    m_balance->setFont(bold);
    auto* secondRow = new QHBoxLayout;
    secondRow->addWidget(new QLabel(QStringLiteral("Dernière facture: "), this));
    secondRow->addWidget(m_lastInvoiceDate);
    secondRow->addSpacing(20);
    secondRow->addWidget(new QLabel(QStringLiteral("Dernier règlement: "), this));
    secondRow->addWidget(m_lastPaymentDate);
    secondRow->addStretch(1);
    secondRow->addWidget(new QLabel(QStringLiteral("Solde:"), this));
    secondRow->addWidget(m_balance);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(firstRow);
    layout->addLayout(secondRow);

    connect(&registry.get<ClientController>(), &Observable::changed, this, &ClientSearchCard::showClient);
    // A client may already be chosen when the card is built, and no change would then announce it.
    showClient();
}

void ClientSearchCard::showClient() {
    const std::optional<Client>& client = m_registry.get<ClientController>().client();
    m_lastInvoiceDate->setText(clientValueText(client ? client->lastInvoiceDate : std::nullopt));
    m_lastPaymentDate->setText(clientValueText(client ? client->lastPaymentDate : std::nullopt));
    m_balance->setText(QStringLiteral(" ") + (client ? client->balance : QStringLiteral("-")) + QStringLiteral(" €"));
    rebuildStoreRow();
}

void ClientSearchCard::rebuildStoreRow() {
    // Rebuilt after every client choice, so the dropdown starts again on the first store.
    delete m_storeRow;
    // The dropdown is a child of the row and was deleted with it, so both pointers are cleared
    // before the early return; applyWindowShares() would otherwise use a deleted dropdown.
    m_storeRow = nullptr;
    m_storeDropdown = nullptr;
    if (!m_registry.get<ClientController>().client())
        return;
    m_storeRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_storeRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Magasin :"), m_storeRow));
    m_storeDropdown = new DropdownStore(m_registry, m_storeRow);
    row->addWidget(m_storeDropdown);
    row->addStretch(1);
    m_storeSlot->addWidget(m_storeRow);
    // A new dropdown missed the earlier sizing, and choosing a client resizes no window, so it
    // gets its width here.
    m_storeDropdown->setShownWidth(shareOf(*this, storeDropdownShare));
}

void ClientSearchCard::applyWindowShares() {
    const auto applyShare = [this](QWidget& field, double share) {
        const int width = shareOf(*this, share);
        // The smaller of the two keeps the minimum from exceeding the maximum: a share of 102
        // gives a range of 80 to 102, a share of 70 fixes the field at 70.
        field.setMinimumWidth(std::min(width, searchFieldMinimumWidth));
        field.setMaximumWidth(width);
    };
    applyShare(*m_codeField, codeFieldShare);
    applyShare(*m_nameField, nameFieldShare);
    // A narrow window still shows the whole date.
    m_dueDateField->setFixedWidth(std::max(shareOf(*this, dueDateShare), m_dueDateField->minimumSizeHint().width()));
    if (m_storeDropdown)
        m_storeDropdown->setShownWidth(shareOf(*this, storeDropdownShare));
}

// The top-level window is known for certain only once the card is shown, and may differ at a later
// showing if the card was moved. The filter then leaves the old window for the new one, and the
// widths are recomputed at each showing, even in the same window.
void ClientSearchCard::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    applyWindowShares();
}

// The window already has its new width when its resize event arrives. The event is then passed on
// to the base class rather than consumed, so the window still handles it.
bool ClientSearchCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        applyWindowShares();
    return QFrame::eventFilter(watched, event);
}
