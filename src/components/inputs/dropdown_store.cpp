/*
 * Offers the chosen client's stores and keeps the shown entry in step with
 * StoreDropdownController. A user's pick goes to the controller, whose change signal leads back to
 * showSelectedStore(). Entries are added only in the constructor and in the controller's order, so
 * an entry's position doubles as the store index.
 */
#include "components/inputs/dropdown_store.h"

#include "controllers/client_controller.h"
#include "controllers/store_dropdown_controller.h"
#include "core/controller_registry.h"

#include <QFontMetrics>

namespace {

constexpr int fullTextRole = Qt::UserRole;
// Room taken by the drop-down arrow and the frame, beside the text.
constexpr int arrowAndFrameWidth = 30;

QString storeText(const Store& store) { return store.city.value_or(store.name); }

} // namespace

DropdownStore::DropdownStore(ControllerRegistry& registry, QWidget* parent) : QComboBox(parent), m_registry(registry) {
    setObjectName(QStringLiteral("storeDropdown"));
    auto& stores = registry.get<StoreDropdownController>();
    const std::optional<Client>& client = registry.get<ClientController>().client();
    // No client, or a client without a store list, gives an empty drop-down.
    stores.setStores(client && client->stores ? *client->stores : std::vector<Store>{});
    for (const Store& store : stores.stores()) {
        addItem(storeText(store));
        setItemData(count() - 1, storeText(store), fullTextRole);
        setItemData(count() - 1, storeText(store), Qt::ToolTipRole);
    }
    showSelectedStore();
    // activated fires for the user's picks only, so setCurrentIndex() in showSelectedStore() does
    // not select the store again.
    connect(this, &QComboBox::activated, &stores, [&stores](int index) { stores.selectStore(std::size_t(index)); });
    connect(&stores, &Observable::changed, this, &DropdownStore::showSelectedStore);
}

void DropdownStore::setShownWidth(int width) {
    setFixedWidth(width);
    const QFontMetrics metrics(font());
    // Cuts from the stored full text, so widening brings back what a narrower width removed. A
    // width of 200 leaves 170 pixels for the text.
    for (int index = 0; index < count(); ++index)
        setItemText(index, metrics.elidedText(itemData(index, fullTextRole).toString(), Qt::ElideRight,
                                              width - arrowAndFrameWidth));
}

void DropdownStore::showSelectedStore() {
    const auto selected = m_registry.get<StoreDropdownController>().selectedIndex();
    // -1 shows no entry when no store is selected.
    setCurrentIndex(selected ? int(*selected) : -1);
}
