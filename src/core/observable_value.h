#pragma once

#include "core/observable.h"

// A single value whose watchers are told (changed()) only when it is set to a different value.
// The new value is stored even when it compares equal: a Vat compares by code alone, and a line
// given the same code with another rate must compute with the new rate.
template <typename T>
class ObservableValue final : public Observable {
public:
    explicit ObservableValue(T value = T{}, QObject* parent = nullptr)
        : Observable(parent), m_value(std::move(value)) {}

    const T& value() const { return m_value; }
    void setValue(T value) {
        const bool differs = !(value == m_value);
        m_value = std::move(value);
        if (differs)
            notifyListeners();
    }

private:
    T m_value;
};
