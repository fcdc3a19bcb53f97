/*
 * Keeps the indexes in one ascending vector without duplicates, so lookups, inserts and removals
 * can use binary search. Code that writes the vector directly has to leave that order intact.
 */
#include "toolkit/lists/IndexSet.h"

#include <algorithm>

namespace quenlark {

IndexSet::IndexSet(int index)
{
    _indexes.push_back(index);
}

IndexSet::IndexSet(std::initializer_list<int> indexes)
{
    for (int index : indexes)
        add(index);
}

IndexSet IndexSet::fromList(const QList<int>& indexes)
{
    IndexSet set;
    for (int index : indexes)
        set.add(index);
    return set;
}

IndexSet IndexSet::range(int first, int count)
{
    IndexSet set;
    for (int i = 0; i < count; ++i)
        set._indexes.push_back(first + i);
    return set;
}

bool IndexSet::contains(int index) const
{
    return std::binary_search(_indexes.begin(), _indexes.end(), index);
}

void IndexSet::add(int index)
{
    auto it = std::lower_bound(_indexes.begin(), _indexes.end(), index);
    if (it == _indexes.end() || *it != index)
        _indexes.insert(it, index);
}

void IndexSet::add(const IndexSet& other)
{
    // Both inputs are sorted, so one pass merges them and writes a shared index once. The result
    // needs its own vector because set_union must not write over its inputs.
    std::vector<int> merged;
    merged.reserve(_indexes.size() + other._indexes.size());
    std::set_union(_indexes.begin(), _indexes.end(), other._indexes.begin(), other._indexes.end(),
                   std::back_inserter(merged));
    _indexes.swap(merged);
}

void IndexSet::remove(int index)
{
    auto it = std::lower_bound(_indexes.begin(), _indexes.end(), index);
    if (it != _indexes.end() && *it == index)
        _indexes.erase(it);
}

void IndexSet::shiftIndexes(int start, int delta)
{
    if (delta == 0)
        return;
    // For {2, 4, 5, 7} with start 5 and delta -2, the range [3, 5) loses 4, then 5 and 7 become 3
    // and 5, giving {2, 3, 5}.
    if (delta < 0) {
        auto from = std::lower_bound(_indexes.begin(), _indexes.end(), start + delta);
        auto to = std::lower_bound(_indexes.begin(), _indexes.end(), start);
        _indexes.erase(from, to);
    }
    for (auto it = std::lower_bound(_indexes.begin(), _indexes.end(), start); it != _indexes.end(); ++it)
        *it += delta;
}

} // namespace quenlark
