#pragma once

#include "core/env.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Holds the program's shared objects: one instance of each observable controller, the HTTP
// client and the key-value store. An object is created the first time it is asked for (with
// the registry when its constructor takes one) and lives as long as the registry; objects are
// destroyed in the reverse order of their creation. Nothing is process-wide: a test that
// builds a fresh registry starts from nothing.
class ControllerRegistry final {
public:
    // `env` is the environment file read and checked at start-up.
    explicit ControllerRegistry(Env env = {}) : m_env(std::move(env)) {}
    ControllerRegistry(const ControllerRegistry&) = delete;
    ControllerRegistry& operator=(const ControllerRegistry&) = delete;
    ~ControllerRegistry() {
        while (!m_owned.empty())
            m_owned.pop_back();
    }

    const Env& env() const { return m_env; }

    template <typename T> T& get() {
        const auto found = m_byType.find(std::type_index(typeid(T)));
        if (found != m_byType.end())
            return *static_cast<T*>(found->second);
        std::unique_ptr<T> created;
        if constexpr (std::is_constructible_v<T, ControllerRegistry&>)
            created = std::make_unique<T>(*this);
        else
            created = std::make_unique<T>();
        T& object = *created;
        m_byType.emplace(std::type_index(typeid(T)), created.get());
        m_owned.push_back(Owned(created.release(), [](void* owned) { delete static_cast<T*>(owned); }));
        return object;
    }

    template <typename T> bool has() const { return m_byType.contains(std::type_index(typeid(T))); }

private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;

    Env m_env;
    std::unordered_map<std::type_index, void*> m_byType;
    std::vector<Owned> m_owned;
};
