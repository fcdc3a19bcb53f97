#include "common/Container.h"
#include "common/Exception.h"

namespace Common {

QHash<std::type_index, Container::Entry>& Container::entries()
{
    static QHash<std::type_index, Entry> map;
    return map;
}

std::recursive_mutex& Container::mutex()
{
    static std::recursive_mutex m;
    return m;
}

std::shared_ptr<void> Container::resolve(std::type_index type, const char* name)
{
    // Recursive: a constructor may resolve the services it needs.
    std::lock_guard lock(mutex());
    auto it = entries().find(type);
    if (it == entries().end())
        throw Exception(QStringLiteral("no service registered for %1").arg(QLatin1String(name)),
                        QStringLiteral("Common/Container"), QStringLiteral("resolve(type:)"));
    if (!it->instance) {
        auto constructor = it->constructor;
        auto instance = constructor();
        it = entries().find(type);
        // The constructor reset the registry: there is nowhere to keep the instance.
        if (it == entries().end())
            throw Exception(QStringLiteral("registry reset while constructing %1").arg(QLatin1String(name)),
                            QStringLiteral("Common/Container"), QStringLiteral("resolve(type:)"));
        if (!it->instance)
            it->instance = std::move(instance);
    }
    return it->instance;
}

void Container::reset()
{
    QHash<std::type_index, Entry> old;
    {
        std::lock_guard lock(mutex());
        old.swap(entries());
    }
    // Instances are destroyed outside the lock; their destructors may use the registry.
}

} // namespace Common
