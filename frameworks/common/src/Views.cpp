/*
 * Keeps a process-wide list of live objects without owning them. Entries are guarded pointers that
 * turn null when their object dies, and prune() drops those before registering, listing or
 * counting. live() returns the list itself, so later calls change what its caller holds.
 */
#include "common/Views.h"

namespace Common {

namespace {
QList<QPointer<QObject>>& registry()
{
    static QList<QPointer<QObject>> list;
    return list;
}

void prune()
{
    registry().removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
}
} // namespace

void Views::registerObject(QObject* object)
{
    if (!object)
        return;
    prune();
    for (const auto& p : registry())
        if (p == object)
            return;
    registry().append(QPointer<QObject>(object));
}

void Views::remove(QObject* object)
{
    registry().removeIf([object](const QPointer<QObject>& p) { return p.isNull() || p == object; });
}

const QList<QPointer<QObject>>& Views::live()
{
    prune();
    return registry();
}

qsizetype Views::count()
{
    return live().size();
}

void Views::clear()
{
    registry().clear();
}

} // namespace Common
