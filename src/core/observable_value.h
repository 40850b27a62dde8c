#pragma once

#include "core/observable.h"

// A single value whose watchers are told (changed()) only when it is set to a different value.
template <typename T>
class ObservableValue : public Observable {
public:
    explicit ObservableValue(T value = T{}, QObject* parent = nullptr)
        : Observable(parent), m_value(std::move(value)) {}

    const T& value() const { return m_value; }
    void setValue(T value) {
        if (value == m_value)
            return;
        m_value = std::move(value);
        notifyListeners();
    }

private:
    T m_value;
};
