/*
 * Carries a move through four layers in a fixed order: the database, the schema's links, the video
 * counts and the outline rows. A refused write stops move, undo and redo before the other layers
 * are touched. A new move and a redo share apply, which relinks the schema and shifts the counts
 * step by step, while an undo rebuilds the schema whole and then takes rows out of the targets and
 * puts them back under the sources. Row positions come from nodeCache, which has to be reloaded
 * with a parent's final children before that parent's rows are placed. In the three-column layout
 * the separate channel list is updated as well, through its own cache and helper.
 */
#include "edits/MoveAction.h"

#include "edits/OutlineRows.h"
#include "edits/WriteAll.h"
#include "shared/Changes.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/ChannelNodeController.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeHelperBase.h"

#include <common/Collection.h>
#include <common/Identifier.h>
#include <common/Report.h>
#include <common/Views.h>
#include <data/Repository.h>
#include <data/Schema.h>

#include <QSet>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/MoveAction");

// Keeps the order of the moves; without a type the ids of categories and channels come back mixed.
QStringList idsOf(const QList<NodeMove>& moves, std::optional<NodeType> type = std::nullopt)
{
    QStringList ids;
    for (const NodeMove& move : moves)
        if (!type || move.type == *type)
            ids.append(move.id);
    return ids;
}

bool isTriple()
{
    return windowLayout.wrappedValue() == WindowLayout::triple;
}
} // namespace

// An undo writes with these groups, so each node goes back under the source its own record names.
MoveAction::Groups MoveAction::bySource(const QList<NodeMove>& moves)
{
    Groups groups;
    for (const NodeMove& move : moves)
        groups.insert(move.source, move);
    return groups;
}

MoveAction::Groups MoveAction::byTarget(const QList<NodeMove>& moves)
{
    Groups groups;
    for (const NodeMove& move : moves)
        groups.insert(move.target, move);
    return groups;
}

// ---- the data side ----

QString MoveAction::checkParent(const QString& id) const
{
    // Only an id found among the channels is replaced, by its parent: a drop on a channel in
    // category F goes to F. An id not found there, or a failed read, comes back unchanged.
    try {
        if (const std::optional<Data::Channel> channel = _repository->channels.get(id))
            return channel->parent;
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("checkParent(_:)"));
    }
    return id;
}

// Expects source and target to be filled in already. With category A, category B inside A and
// channel c inside B all moved to T, A and c are kept and B is dropped: B travels with A, while c
// is taken out of B and put directly under T.
QList<NodeMove> MoveAction::checkMoves(const QList<NodeMove>& moves) const
{
    const QStringList folders = idsOf(moves, NodeType::folder);
    QList<NodeMove> kept;
    QSet<QString> seen;
    for (const NodeMove& move : moves) {
        if (move.id == Common::Identifier::empty || move.id == move.target)
            continue;
        // A node given twice would have its count carried twice.
        if (seen.contains(move.id))
            continue;
        if (move.type == NodeType::channel) {
            if (move.source == move.target)
                continue;
        } else if (move.target == move.source || _schema->isDescendant(move.target, move.id)
                   || Common::containsAny(_schema->ancestors(move.id), folders)) {
            // An outer category moved in the same list takes this one along.
            continue;
        }
        seen.insert(move.id);
        kept.append(move);
    }
    return kept;
}

// The keys are whichever side the caller grouped by: targets for a move or redo, sources for an
// undo. Categories and channels go to separate repository calls, and an empty list is not sent.
bool MoveAction::moveDatabase(const Groups& groups, const QString& function)
{
    return writeAll(file, function, [&] {
        for (const auto& [target, group] : groups) {
            if (const QStringList folders = idsOf(group, NodeType::folder); !folders.isEmpty())
                _repository->folders.move(folders, target);
            if (const QStringList channels = idsOf(group, NodeType::channel); !channels.isEmpty())
                _repository->channels.move(channels, target);
        }
    });
}

void MoveAction::moveSchema(const QList<NodeMove>& moves, const QString& target)
{
    _schema->move(idsOf(moves), target);
}

void MoveAction::increaseCount(const QList<NodeMove>& moves, const QString& target)
{
    // Read after the relink: a category still counts what it held before.
    int count = 0;
    // Two moved nodes with counts 3 and 5 raise the target once, by 8.
    for (const NodeMove& move : moves)
        count += _schema->videoCount(move.id);
    _schema->increase(target, count);
}

void MoveAction::decreaseCount(const QList<NodeMove>& moves)
{
    // The counts leave the sources' branches; the ancestors they share with the target end where
    // they were. All are read first: a source can be a moved category itself, whose counter
    // must not have lost a moved channel's share before its own branch is decreased.
    QList<std::pair<QString, int>> amounts;
    for (const auto& [source, group] : bySource(moves)) {
        int count = 0;
        for (const NodeMove& move : group)
            count += _schema->videoCount(move.id);
        amounts.append({source, count});
    }
    // Say B holds 7 videos, 2 of them in channel c, and both B and c move from A and B to T. T has
    // gained 9; now A loses 7 and B loses 2. T stands above B by now, so it loses those 2 as well
    // and ends at 7, the true total.
    for (const auto& [source, count] : amounts)
        _schema->decrease(source, count);
}

// The list is taken by value because the sources are corrected here; the record kept for undo
// retains the sources it was given.
void MoveAction::apply(QList<NodeMove> moves, const QString& target)
{
    // A redo after later edits can find a node elsewhere than its record says: the counts leave
    // the branch it is really in.
    for (NodeMove& move : moves)
        move.source = _schema->parent(move.id).value_or(move.source);
    // From here on the schema names the target as parent, so the real sources had to be read
    // before this call.
    moveSchema(moves, target);
    increaseCount(moves, target);
    decreaseCount(moves);
    moveNodes(moves, target);
    reloadSources(moves);
    // The target's row is reloaded even if it has children, unlike the sources, which are reloaded
    // only when left empty.
    reloadRow(target, false);
    refreshShownCounts();
}

void MoveAction::move(QList<NodeMove> moves, const QString& destination)
{
    const QString target = checkParent(destination);
    for (NodeMove& move : moves)
        move.target = target;
    // The check compares each source with its target, so the resolved target has to be in every
    // move first.
    moves = checkMoves(moves);
    if (!moveDatabase(byTarget(moves), QStringLiteral("moveDatabase(_:_:)")))
        return;
    apply(moves, target);
    _changes->undos.append(std::make_shared<MoveChange>(moves));
}

bool MoveAction::undo(const std::shared_ptr<MoveChange>& change)
{
    const Groups sources = bySource(change->moves);
    const Groups targets = byTarget(change->moves);
    if (!moveDatabase(sources, QStringLiteral("undo(_:)")))
        return false;
    // The rebuild replaces the relinking and count shifting that apply does, so no counts are
    // adjusted by hand here.
    _schema->clear();
    _schema->set();
    // In the three-column layout the acting outline is given only the categories, and the channels
    // go through the channel list. In both layouts rows leave the targets before they return to
    // the sources: nodes are equal by id, so one must not be held under two parents at once.
    if (isTriple()) {
        removeFolderRows(targets);
        removeChannelRows(targets);
        insertFolderRows(sources);
        insertChannelRows(sources);
    } else {
        removeRows(targets);
        insertRows(sources);
    }
    for (const QString& source : sources.keys())
        reloadRow(source, true);
    for (const QString& target : targets.keys())
        reloadRow(target, false);
    refreshShownCounts();
    _changes->redos.append(change);
    return true;
}

bool MoveAction::redo(const std::shared_ptr<MoveChange>& change)
{
    const Groups targets = byTarget(change->moves);
    if (!moveDatabase(targets, QStringLiteral("redo(_:)")))
        return false;
    for (const auto& [target, group] : targets) {
        apply(group, target);
        // Empties the cache that moveNodes may have filled with this target's children.
        nodeCache->reset();
    }
    _changes->undos.append(change);
    return true;
}

// ---- rows ----

bool MoveAction::actingRowsFollow() const
{
    return OutlineRows::follows(nodeView);
}

ChannelNodeController* MoveAction::channelList()
{
    auto* list = Common::Views::resolve<ChannelNodeController>();
    // Callers use the list's cache, helper and outline without further checks, so a list lacking
    // one of them counts as no list, just like one showing search results.
    return list && list->nodeCache && list->nodeHelper && list->nodeHelper->nodeView && !list->isSearching() ? list
                                                                                                             : nullptr;
}

void MoveAction::reloadRow(const QString& id, bool emptyOnly)
{
    if (!actingRowsFollow())
        return;
    const OutlineItem item = OutlineRows::itemOf(nodeView, id);
    // An item can be held without having a row at present, as inside a collapsed category; there
    // is then nothing to reload.
    if (item.isNull() || nodeView->rowForItem(item) < 0)
        return;
    if (!emptyOnly || nodeView->numberOfChildrenOfItem(item) == 0)
        nodeView->reloadItem(item);
}

void MoveAction::refreshShownCounts()
{
    if (!nodeView || !nodeHelper)
        return;
    // This runs even while search results are shown, because it changes only the counts in
    // existing row views and not which rows there are.
    nodeView->enumerateAvailableRowViews([this](TableRowView* rowView, int) { nodeHelper->refreshCount(rowView); });
}

void MoveAction::moveNodes(const QList<NodeMove>& moves, const QString& target)
{
    if (actingRowsFollow()) {
        // moveRows reads its positions from nodeCache, so the cache must hold the target's final
        // children before it is called.
        OutlineRows::reload(*nodeCache, target);
        moveRows(moves, target);
    }
    // A move of categories alone leaves the channel list untouched.
    if (isTriple() && !idsOf(moves, NodeType::channel).isEmpty())
        updateChannelList(moves, target);
}

void MoveAction::moveRows(const QList<NodeMove>& moves, const QString& target)
{
    if (!nodeView)
        return;
    const QStringList ids = idsOf(moves);
    const QSet<QString> moving(ids.cbegin(), ids.cend());
    const OutlineItem targetItem = OutlineRows::itemOf(nodeView, target);
    // In the order of the target's final children, so that each row goes to a position the
    // target already has: the rows before it are either there or have just arrived.
    int held = 0;
    // A copy of the list, so the walk does not depend on what happens to nodeCache while rows
    // change. With final children a, x, b, y, where x and y are moving and the outline holds a and
    // b, x goes to position 1 and y to position 3.
    const QList<NodePtr> children = nodeCache->nodes;
    for (const NodePtr& child : children) {
        if (!moving.contains(child->id)) {
            // A child the outline does not hold takes up no position and is not counted.
            if (!targetItem.isNull() && OutlineRows::isChildOf(nodeView, OutlineItem(child), targetItem))
                ++held;
            continue;
        }
        const OutlineItem item = OutlineRows::itemOf(nodeView, child->id);
        const int from = item.isNull() ? -1 : nodeView->childIndexForItem(item);
        const OutlineItem oldParent = item.isNull() ? OutlineItem() : nodeView->parentForItem(item);
        // A row whose old and new places are both held is moved. With the target not held it can
        // only be removed, and with no old row it is inserted. If neither is held, nothing
        // happens.
        if (from >= 0 && !targetItem.isNull())
            nodeView->moveItem(from, oldParent, held, targetItem);
        else if (from >= 0)
            nodeView->removeItems(IndexSet(from), oldParent, PlainOutlineView::Animation::Gap);
        else if (!targetItem.isNull())
            nodeView->insertItems(IndexSet(held), targetItem, PlainOutlineView::Animation::Gap);
        if (!targetItem.isNull())
            ++held;
        // A later cut of the row records where it is now.
        if (const NodePtr node = nodeOf(item))
            node->parent = target;
    }
}

void MoveAction::updateChannelList(const QList<NodeMove>& moves, const QString& target)
{
    ChannelNodeController* list = channelList();
    if (!list)
        return;
    QStringList stays;
    QStringList leaves;
    QStringList arrives;
    for (const NodeMove& move : moves) {
        if (move.type != NodeType::channel)
            continue;
        // With A and B selected, a move from A to B stays, one from A to C leaves and one from C
        // to B arrives. A target outside the selection always means leaving, whatever the source.
        const bool fromShown = selectedFolders.contains(move.source);
        if (!selectedFolders.contains(move.target))
            leaves.append(move.id);
        else if (fromShown)
            stays.append(move.id);
        else
            arrives.append(move.id);
    }
    // A staying channel keeps its row and only its node's parent changes. This has to precede the
    // refill, which resets the cache these nodes are reached through.
    const QSet<QString> staying(stays.cbegin(), stays.cend());
    for (const NodePtr& node : list->nodeCache->nodes)
        if (staying.contains(node->id))
            node->parent = target;
    // Leaving rows go before the refill: arrivals counts only children named by the fresh cache,
    // so a leftover row would shift the insert positions.
    if (!leaves.isEmpty())
        list->nodeHelper->removeNodes(leaves);
    refillChannelList(*list, arrives);
}

void MoveAction::refillChannelList(ChannelNodeController& list, const QStringList& arriving)
{
    list.nodeCache->reset();
    list.nodeCache->set(selectedFolders);
    PlainOutlineView* outline = list.nodeHelper->nodeView;
    // The null parent is the top level, where this list keeps its channels. With nothing arriving,
    // only the cache is renewed.
    if (const IndexSet rows = OutlineRows::arrivals(outline, {}, list.nodeCache->nodes, arriving); !rows.isEmpty())
        outline->insertItems(rows, {}, PlainOutlineView::Animation::Gap);
}

void MoveAction::reloadSources(const QList<NodeMove>& moves)
{
    // Going by the keys visits a source once even if several nodes left it.
    for (const QString& source : bySource(moves).keys())
        reloadRow(source, true);
}

void MoveAction::removeRows(const Groups& targets, bool foldersOnly)
{
    if (!actingRowsFollow())
        return;
    for (const auto& [target, group] : targets) {
        const OutlineItem targetItem = OutlineRows::itemOf(nodeView, target);
        if (targetItem.isNull())
            continue;
        // A collapsed target shows no children to take out, so its own row is reloaded instead.
        if (!nodeView->isItemExpanded(targetItem)) {
            nodeView->reloadItem(targetItem);
            continue;
        }
        const QStringList ids = foldersOnly ? idsOf(group, NodeType::folder) : idsOf(group);
        // The indexes are gathered before any row goes, so they all refer to the same state of the
        // target.
        if (const IndexSet indexes = OutlineRows::departures(nodeView, targetItem, ids); !indexes.isEmpty())
            nodeView->removeItems(indexes, targetItem, PlainOutlineView::Animation::None);
    }
}

void MoveAction::insertRows(const Groups& sources, bool foldersOnly)
{
    if (!actingRowsFollow())
        return;
    for (const auto& [source, group] : sources) {
        const OutlineItem sourceItem = OutlineRows::itemOf(nodeView, source);
        if (sourceItem.isNull())
            continue;
        // The cache holds one parent's children at a time, so it is reloaded for each source
        // before its positions are worked out.
        OutlineRows::reload(*nodeCache, source);
        if (!nodeView->isItemExpanded(sourceItem)) {
            nodeView->reloadItem(sourceItem);
            continue;
        }
        const QStringList ids = foldersOnly ? idsOf(group, NodeType::folder) : idsOf(group);
        if (const IndexSet rows = OutlineRows::arrivals(nodeView, sourceItem, nodeCache->nodes, ids); !rows.isEmpty())
            nodeView->insertItems(rows, sourceItem, PlainOutlineView::Animation::None);
    }
}

void MoveAction::removeRows(const Groups& targets)
{
    removeRows(targets, false);
}

void MoveAction::removeFolderRows(const Groups& targets)
{
    removeRows(targets, true);
}

void MoveAction::insertRows(const Groups& sources)
{
    insertRows(sources, false);
}

void MoveAction::insertFolderRows(const Groups& sources)
{
    insertRows(sources, true);
}

void MoveAction::removeChannelRows(const Groups& targets)
{
    ChannelNodeController* list = channelList();
    if (!list)
        return;
    QStringList ids;
    // Only channels below a selected category can be in the list. One whose source is selected too
    // is removed here and gets its row back in insertChannelRows.
    for (const auto& [target, group] : targets)
        if (selectedFolders.contains(target))
            ids.append(idsOf(group, NodeType::channel));
    if (ids.isEmpty())
        return;
    list->nodeHelper->removeNodes(ids);
    // The list's data source answers without them from now on.
    refillChannelList(*list, {});
}

void MoveAction::insertChannelRows(const Groups& sources)
{
    ChannelNodeController* list = channelList();
    if (!list)
        return;
    QStringList ids;
    // Kept apart from ids: a selected source that got back only categories has no channels to
    // insert, yet the list is still refilled.
    bool shown = false;
    for (const auto& [source, group] : sources) {
        if (!selectedFolders.contains(source))
            continue;
        shown = true;
        ids.append(idsOf(group, NodeType::channel));
    }
    if (!shown)
        return;
    refillChannelList(*list, ids);
}

} // namespace quenlark
