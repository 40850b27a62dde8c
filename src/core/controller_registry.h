#pragma once

#include <QObject>

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Holds one instance of each observable controller. A controller is created the first time
// it is asked for (with the registry when its constructor takes one) and lives as long as the
// registry; controllers are destroyed in the reverse order of their creation. A controller
// that exists once per process (it has a static instance()) is handed out, never owned.
class ControllerRegistry {
public:
    ControllerRegistry() = default;
    ControllerRegistry(const ControllerRegistry&) = delete;
    ControllerRegistry& operator=(const ControllerRegistry&) = delete;
    ~ControllerRegistry() {
        while (!m_owned.empty())
            m_owned.pop_back();
    }

    template <typename T>
    T& get() {
        if constexpr (requires { { T::instance() } -> std::same_as<T&>; }) {
            return T::instance();
        } else {
            const auto found = m_byType.find(std::type_index(typeid(T)));
            if (found != m_byType.end())
                return static_cast<T&>(*found->second);
            std::unique_ptr<T> created;
            if constexpr (std::is_constructible_v<T, ControllerRegistry&>)
                created = std::make_unique<T>(*this);
            else
                created = std::make_unique<T>();
            T& controller = *created;
            m_byType.emplace(std::type_index(typeid(T)), created.get());
            m_owned.push_back(std::move(created));
            return controller;
        }
    }

    template <typename T>
    bool has() const {
        return m_byType.contains(std::type_index(typeid(T)));
    }

private:
    std::unordered_map<std::type_index, QObject*> m_byType;
    std::vector<std::unique_ptr<QObject>> m_owned;
};
