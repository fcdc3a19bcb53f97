#pragma once

#include <QHash>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>

namespace Common {

// The registry of shared services: a type and its constructor are registered at launch, and
// the one instance is built on first use and returned on every later call.
class Container {
public:
    template <class T>
    static void registerType(std::function<std::shared_ptr<T>()> constructor)
    {
        std::lock_guard lock(mutex());
        entries()[std::type_index(typeid(T))] = Entry{[constructor] { return std::static_pointer_cast<void>(constructor()); }, {}};
    }

    template <class T>
    static void registerType()
    {
        registerType<T>([] { return std::make_shared<T>(); });
    }

    // The shared instance of T; a type that was never registered is a programming error.
    template <class T>
    static T& resolve()
    {
        return *static_cast<T*>(resolve(std::type_index(typeid(T)), typeid(T).name()).get());
    }

    template <class T>
    static std::shared_ptr<T> shared()
    {
        return std::static_pointer_cast<T>(resolve(std::type_index(typeid(T)), typeid(T).name()));
    }

    template <class T>
    static bool isRegistered()
    {
        std::lock_guard lock(mutex());
        return entries().contains(std::type_index(typeid(T)));
    }

    // Drops every registration and instance (tests, and the end of the process).
    static void reset();

private:
    struct Entry {
        std::function<std::shared_ptr<void>()> constructor;
        std::shared_ptr<void> instance;
    };
    static std::shared_ptr<void> resolve(std::type_index type, const char* name);
    static QHash<std::type_index, Entry>& entries();
    static std::recursive_mutex& mutex();
};

// A field that stands for a registered service and resolves it on each use.
template <class T>
class Dependency {
public:
    T* operator->() const { return &Container::resolve<T>(); }
    T& operator*() const { return Container::resolve<T>(); }
    T& get() const { return Container::resolve<T>(); }
};

} // namespace Common
