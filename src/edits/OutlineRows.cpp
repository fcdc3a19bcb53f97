/*
 * Finds rows by node id and works out where rows enter or leave a parent, so that the edit actions
 * can change an outline piecemeal. Lookups go through a throwaway node carrying just the id, and
 * the positions rest on the children the outline holds at the time of the call.
 */
#include "edits/OutlineRows.h"

#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/EditableNodeController.h"
#include "tree/NodeCacheBase.h"

#include <common/Views.h>

#include <QSet>

namespace quenlark {

namespace {
// Stands for the node of that id in lookups: nodes are equal by id.
OutlineItem probe(const QString& id)
{
    return OutlineItem(std::make_shared<Node>(id, QString(), QString(), std::nullopt, std::nullopt, NodeType::default_));
}
} // namespace

bool OutlineRows::follows(const PlainOutlineView* outline)
{
    if (!outline)
        return false;
    // An outline that belongs to no live controller cannot be showing a search, so it counts as
    // following.
    for (EditableNodeController* controller : Common::Views::get<EditableNodeController>())
        if (controller->outlineView && controller->outlineView->outlineView == outline)
            return !controller->isSearching();
    return true;
}

OutlineItem OutlineRows::itemOf(PlainOutlineView* outline, const QString& id)
{
    if (!outline)
        return {};
    const OutlineItem key = probe(id);
    const int index = outline->childIndexForItem(key);
    if (index < 0)
        return {};
    // Returns the outline's own item, not the probe, whose other fields are blank.
    return outline->child(index, outline->parentForItem(key));
}

bool OutlineRows::isChildOf(PlainOutlineView* outline, const OutlineItem& item, const OutlineItem& parent)
{
    return outline && outline->childIndexForItem(item) >= 0 && outline->parentForItem(item) == parent;
}

void OutlineRows::reload(NodeCacheBase& cache, const QString& parent)
{
    cache.reset();
    cache.set(parent);
}

IndexSet OutlineRows::arrivals(PlainOutlineView* outline, const OutlineItem& parent, const QList<NodePtr>& nodes,
                               const QStringList& ids)
{
    IndexSet positions;
    if (!outline)
        return positions;
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    // If the final list is p, q, r, s and the outline holds p and s, then q and r get positions 1
    // and 2. Without s yet held, they would still get 1 and 2.
    int held = 0;
    for (const NodePtr& node : nodes) {
        const bool there = isChildOf(outline, OutlineItem(node), parent);
        if (!there && wanted.contains(node->id))
            positions.add(held++);
        else if (there)
            ++held;
    }
    return positions;
}

IndexSet OutlineRows::departures(PlainOutlineView* outline, const OutlineItem& parent, const QStringList& ids)
{
    IndexSet indexes;
    if (!outline)
        return indexes;
    // Ids held under another parent are skipped, because their indexes would count among different
    // siblings.
    for (const QString& id : ids)
        if (const OutlineItem item = itemOf(outline, id); !item.isNull() && outline->parentForItem(item) == parent)
            indexes.add(outline->childIndexForItem(item));
    return indexes;
}

} // namespace quenlark
