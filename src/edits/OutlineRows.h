#pragma once

#include "toolkit/lists/IndexSet.h"
#include "toolkit/lists/OutlineItem.h"
#include "tree/Node.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quenlark {

class NodeCacheBase;
class PlainOutlineView;

// Row lookups the edit actions share. They go by what the outline holds, shown or inside a
// collapsed row, so that a hidden level is kept in step as well as a shown one. Main thread only.
struct OutlineRows {
    // False for an outline whose live controller shows search results: its rows are then left
    // alone, and the results are read afresh once the search is cleared.
    static bool follows(const PlainOutlineView* outline);
    // The item the outline holds for the id; null when it holds none.
    static OutlineItem itemOf(PlainOutlineView* outline, const QString& id);
    // Whether the outline holds the item among the children of `parent` (null: the top level).
    static bool isChildOf(PlainOutlineView* outline, const OutlineItem& item, const OutlineItem& parent);
    // Empties the cache and loads the children of `parent`: the reset makes the load happen even
    // for the parent it held.
    static void reload(NodeCacheBase& cache, const QString& parent);
    // Where the rows of the ids go among the children of `parent`, whose final list is `nodes`
    // (the reloaded cache), in the order of that list. Ids the parent already holds, and ids
    // absent from `nodes`, are left out. Only children the outline holds are counted, so every
    // position is within what the parent has once the ones before it are in.
    static IndexSet arrivals(PlainOutlineView* outline, const OutlineItem& parent, const QList<NodePtr>& nodes,
                             const QStringList& ids);
    // The child indexes of the ids' rows among the children of `parent`.
    static IndexSet departures(PlainOutlineView* outline, const OutlineItem& parent, const QStringList& ids);
};

} // namespace quenlark
