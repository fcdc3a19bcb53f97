#pragma once

#include <QList>
#include <QSet>
#include <optional>

namespace Common {

// The element at `index`, or nothing outside the indices.
template <class C>
auto safe(const C& collection, qsizetype index) -> std::optional<typename C::value_type>
{
    if (index < 0 || index >= qsizetype(collection.size()))
        return std::nullopt;
    return collection[index];
}

// The same without a copy; null outside the indices. Valid while the collection is unchanged.
template <class C>
auto safePointer(const C& collection, qsizetype index) -> const typename C::value_type*
{
    if (index < 0 || index >= qsizetype(collection.size()))
        return nullptr;
    return &collection[index];
}

// True when the two lists share an element.
template <class T>
bool containsAny(const QList<T>& a, const QList<T>& b)
{
    const QList<T>& small = a.size() <= b.size() ? a : b;
    const QList<T>& large = a.size() <= b.size() ? b : a;
    if (small.isEmpty())
        return false;
    if constexpr (requires(const T& t) { qHash(t); }) {
        // Hash the smaller side so that long lists stay linear.
        if (large.size() > 16) {
            const QSet<T> set(small.begin(), small.end());
            for (const T& t : large)
                if (set.contains(t))
                    return true;
            return false;
        }
    }
    for (const T& t : large)
        if (small.contains(t))
            return true;
    return false;
}

} // namespace Common
