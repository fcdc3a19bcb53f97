/*
 * Storage is a list of key and value-list pairs, with a hash from key to list position beside it
 * when qHash accepts the key. An insert looks the key up first, then appends to the entry it found
 * or adds a new one; membership and value lookups use the same position search. Entries are never
 * removed or reordered, so an indexed position stays right.
 */
#pragma once

#include <QHash>
#include <QList>
#include <utility>

namespace Common {

// Values grouped under keys; keys keep the order of their first insert, values the order of
// theirs. Keys need only ==; hashable keys are also indexed so that large groupings stay fast.
template <class K, class V>
class MapList {
public:
    using Entry = std::pair<K, QList<V>>;

    void insert(const K& key, const V& value)
    {
        const qsizetype i = indexOf(key);
        if (i >= 0) {
            _entries[i].second.append(value);
            return;
        }
        _entries.append(Entry{key, QList<V>{value}});
        // The position is taken after the append, so the first key is indexed as 0. Taken before,
        // it would be -1, which indexOf() reports as absent.
        if constexpr (hashable)
            _index.insert(key, _entries.size() - 1);
    }

    bool contains(const K& key) const { return indexOf(key) >= 0; }
    QList<V> value(const K& key) const
    {
        const qsizetype i = indexOf(key);
        return i >= 0 ? _entries[i].second : QList<V>{};
    }
    QList<K> keys() const
    {
        QList<K> result;
        result.reserve(_entries.size());
        for (const auto& e : _entries)
            result.append(e.first);
        return result;
    }

    const QList<Entry>& entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    qsizetype size() const { return _entries.size(); }
    bool isEmpty() const { return _entries.isEmpty(); }

private:
    static constexpr bool hashable = requires(const K& k) { qHash(k); };

    qsizetype indexOf(const K& key) const
    {
        if constexpr (hashable) {
            return _index.value(key, -1);
        } else {
            for (qsizetype i = 0; i < _entries.size(); ++i)
                if (_entries[i].first == key)
                    return i;
            return -1;
        }
    }

    QList<Entry> _entries;
    struct Empty {};
    [[no_unique_address]] std::conditional_t<hashable, QHash<K, qsizetype>, Empty> _index;
};

} // namespace Common
