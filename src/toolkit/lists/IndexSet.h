#pragma once

#include <QList>
#include <QMetaType>
#include <initializer_list>
#include <vector>

namespace quenlark {

// A sorted set of row or child indexes without duplicates (the tables' selection, the rows of
// an insert or remove). Iterates in ascending order.
class IndexSet {
public:
    IndexSet() = default;
    explicit IndexSet(int index);
    IndexSet(std::initializer_list<int> indexes);
    static IndexSet fromList(const QList<int>& indexes);
    // count indexes from first on; an empty set when count is not positive.
    static IndexSet range(int first, int count);

    bool isEmpty() const { return _indexes.empty(); }
    int count() const { return int(_indexes.size()); }
    bool contains(int index) const;
    // -1 when the set is empty.
    int first() const { return _indexes.empty() ? -1 : _indexes.front(); }
    int last() const { return _indexes.empty() ? -1 : _indexes.back(); }

    void add(int index);
    void add(const IndexSet& other);
    void remove(int index);
    void clear() { _indexes.clear(); }

    // Adds delta to every index >= start. With a negative delta the indexes in
    // [start + delta, start) are dropped first, so the shift never merges two indexes.
    void shiftIndexes(int start, int delta);

    QList<int> toList() const { return QList<int>(_indexes.begin(), _indexes.end()); }
    std::vector<int>::const_iterator begin() const { return _indexes.begin(); }
    std::vector<int>::const_iterator end() const { return _indexes.end(); }

    bool operator==(const IndexSet& other) const = default;

private:
    std::vector<int> _indexes;
};

} // namespace quenlark

Q_DECLARE_METATYPE(quenlark::IndexSet)
