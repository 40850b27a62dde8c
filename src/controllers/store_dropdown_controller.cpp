/*
 * Keeps the selected index within the list, so that selectedStore() can use it without a check; a
 * new list puts the selection back on its first store.
 */
#include "controllers/store_dropdown_controller.h"

void StoreDropdownController::setStores(std::vector<Store> stores) {
    m_stores = std::move(stores);
    m_selectedIndex = m_stores.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

void StoreDropdownController::selectStore(std::size_t index) {
    if (index >= m_stores.size())
        return;
    m_selectedIndex = index;
    notifyListeners();
}
