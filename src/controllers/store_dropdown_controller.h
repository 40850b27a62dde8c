#pragma once

#include "core/observable.h"
#include "models/store.h"

#include <optional>
#include <vector>

// The stores of the chosen client and the one picked in the store dropdown. Shown only: the
// chosen store is not sent to the server.
class StoreDropdownController final : public Observable {
    Q_OBJECT
public:
    StoreDropdownController() = default;

    const std::vector<Store>& stores() const { return m_stores; }
    // Index into stores(), absent when nothing is selected.
    std::optional<std::size_t> selectedIndex() const { return m_selectedIndex; }
    const Store* selectedStore() const { return m_selectedIndex ? &m_stores[*m_selectedIndex] : nullptr; }

    // The client's stores, the first one selected (none when the list is empty). Does not
    // notify: it runs while the store row is being built.
    void setStores(std::vector<Store> stores);
    // Out-of-range indexes are ignored. Notifies.
    void selectStore(std::size_t index);

private:
    std::vector<Store> m_stores;
    std::optional<std::size_t> m_selectedIndex;
};
