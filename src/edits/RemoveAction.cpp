/*
 * Archives categories and channels and brings them back, keeping the database, the schema and the
 * rows in step. A removal first expands its targets into flat id lists, writes the archived state,
 * and then takes the nodes out of the schema and the outlines. The lists are kept in the change
 * record, from which undo and redo work without the removed branch. An undo restores the state,
 * rebuilds the schema and asks it where the rows belong. In each case a refused write ends the
 * operation before the schema or rows are changed.
 */
#include "edits/RemoveAction.h"

#include "edits/EditRows.h"
#include "edits/OutlineRows.h"
#include "edits/WriteAll.h"
#include "player/VideoController.h"
#include "shared/Changes.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/ChannelNodeController.h"
#include "tree/LiveOutlines.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeHelperBase.h"

#include <common/Collection.h>
#include <common/Identifier.h>
#include <common/MapList.h>
#include <common/Report.h>
#include <common/Views.h>
#include <data/Repository.h>
#include <data/Schema.h>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/RemoveAction");
}

// Each category is followed by the categories beneath it, read from the schema, so this must run
// before takeOut erases them.
QStringList RemoveAction::folderIds(const QList<NodePtr>& targets) const
{
    QStringList ids;
    for (const NodePtr& node : targets) {
        if (node->type != NodeType::folder)
            continue;
        ids.append(node->id);
        ids.append(_schema->descendants(node->id, Data::SchemaFilter::folders));
    }
    return ids;
}

QStringList RemoveAction::channelIds(const QList<NodePtr>& targets) const
{
    QStringList ids;
    for (const NodePtr& node : targets) {
        if (node->type == NodeType::folder)
            ids.append(_schema->descendants(node->id, Data::SchemaFilter::channels));
        else
            ids.append(node->id);
    }
    return ids;
}

bool RemoveAction::archive(const QStringList& folders, const QStringList& channels, bool removed)
{
    // Nothing to write counts as success, without opening a write.
    if (folders.isEmpty() && channels.isEmpty())
        return true;
    QString function = QStringLiteral("channelRemoved(_:_:)");
    return writeAll(file, function, [&] {
        if (!channels.isEmpty())
            _repository->channels.remove(channels, removed);
        function = QStringLiteral("folderRemoved(_:_:)");
        if (!folders.isEmpty())
            _repository->folders.remove(folders, removed);
    });
}

void RemoveAction::clearVideoList(const QStringList& channels)
{
    // A single removed channel among the selected ones clears the whole selection, not just that
    // channel.
    if (!Common::containsAny(channels, selectedChannels))
        return;
    selectedChannels = {};
    // With nothing selected the list shows no rows until the next selection.
    if (auto* videos = Common::Views::resolve<VideoController>())
        videos->reloadVideos();
}

void RemoveAction::removeRows(const QStringList& ids)
{
    if (!nodeView || !nodeHelper)
        return;
    // The parents are noted before the removal, since a removed row can no longer be asked for its
    // parent. Each is listed once, and the top level, which has no parent item, is left out.
    QList<OutlineItem> parents;
    for (const QString& id : ids)
        if (const OutlineItem item = OutlineRows::itemOf(nodeView, id); !item.isNull())
            if (const OutlineItem parent = nodeView->parentForItem(item); !parent.isNull() && !parents.contains(parent))
                parents.append(parent);
    nodeHelper->removeNodes(ids);
    // A parent that left with the rows is no longer held.
    for (const OutlineItem& parent : parents)
        if (nodeView->childIndexForItem(parent) >= 0 && nodeView->numberOfChildrenOfItem(parent) == 0)
            nodeView->reloadItem(parent);
}

// Shared by removals and redo, and called only after archive has succeeded.
void RemoveAction::takeOut(const QStringList& folders, const QStringList& channels)
{
    // The unwatched counts leave the ancestors while the nodes are still linked to them.
    _schema->decrease(channels);
    _schema->decrease(folders);
    _schema->erase(channels);
    _schema->erase(folders);
    clearVideoList(channels);
    if (ChannelNodeController* list = liveOutlines().channels; list && !channels.isEmpty())
        list->helper()->removeNodes(channels);
    removeRows(channels + folders);
    refreshCounts();
}

// A removal passes a new record and a redo the one it was given; either way it becomes the latest
// undo step.
void RemoveAction::finish(const std::shared_ptr<RemoveChange>& record)
{
    nodeCache->reset();
    _changes->undos.append(record);
    EditRows::refreshTotals();
}

void RemoveAction::removeMixed()
{
    const QList<NodePtr> targets = removeTargets();
    if (targets.isEmpty())
        return;
    // Both lists are read while the schema still has the branch, and the record needs them
    // complete: the erased nodes could not be listed later.
    const QStringList folders = folderIds(targets);
    const QStringList channels = channelIds(targets);
    if (!archive(folders, channels, true))
        return;
    takeOut(folders, channels);
    finish(std::make_shared<RemoveChange>(folders, channels));
}

void RemoveAction::removeFolders()
{
    // Channels among the targets are removed along with the categories.
    removeMixed();
}

void RemoveAction::removeChannels()
{
    QStringList channels;
    // Categories among the targets are ignored here.
    for (const NodePtr& node : removeTargets())
        if (node->type == NodeType::channel)
            channels.append(node->id);
    if (channels.isEmpty() || !archive({}, channels, true))
        return;
    takeOut({}, channels);
    finish(std::make_shared<RemoveChange>(QStringList(), channels));
}

// An empty list means that none of the channels is still archived, while no value means that the
// read failed, which makes undo give up.
std::optional<QStringList> RemoveAction::check(const QStringList& channels) const
{
    QStringList archived;
    if (channels.isEmpty())
        return archived;
    try {
        for (const Data::Channel& channel : _repository->channels.getIds(channels, Data::Sort::none, Data::State::archived))
            archived.append(channel.id);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("check(channels:)"));
        return std::nullopt;
    }
    return archived;
}

void RemoveAction::insertNodes(const QStringList& folders, const QStringList& channels)
{
    if (!OutlineRows::follows(nodeView))
        return;
    // Grouped by where the rebuilt tree has them: a channel whose category is archived now
    // stands at the root.
    Common::MapList<QString, QString> groups;
    // An id the rebuilt tree does not know gets no row.
    for (const QString& id : folders + channels)
        if (const std::optional<QString> parent = _schema->parent(id))
            groups.insert(*parent, id);
    for (const auto& [parent, ids] : groups.entries()) {
        // A parent inside a collapsed category keeps the rows it holds in step; one the outline
        // never loaded reads them at its first expansion.
        const OutlineItem parentRow = OutlineRows::itemOf(nodeView, parent);
        if (parentRow.isNull())
            continue;
        EditRows::insertChildren(*nodeView, *nodeCache, parentRow, parent, ids);
        if (parent == Common::Identifier::empty)
            nodeView->expandItem(parentRow);
    }
}

bool RemoveAction::undo(const std::shared_ptr<RemoveChange>& change)
{
    // Channels restored from the archive window meanwhile, or gone, are left alone.
    const std::optional<QStringList> channels = check(change->channels);
    if (!channels)
        return false;
    // With nothing left to restore the undo counts as done, but no redo step is recorded.
    if (change->folders.isEmpty() && channels->isEmpty())
        return true;
    if (!archive(change->folders, *channels, false))
        return false;
    // The tree has to be rebuilt before the rows, because insertNodes asks it for each node's
    // parent.
    _schema->set();
    // In the three-column layout channels get their rows in the channel list, so the acting
    // outline receives only the categories.
    if (windowLayout.wrappedValue() == WindowLayout::triple) {
        insertNodes(change->folders, {});
        EditRows::insertChannelListRows(*channels);
    } else {
        insertNodes(change->folders, *channels);
    }
    refreshCounts();
    nodeCache->reset();
    // The redo record names only the channels restored just now. If 5 were removed and 2 had
    // already been restored elsewhere, a redo archives the other 3.
    _changes->redos.append(std::make_shared<RemoveChange>(change->folders, *channels));
    EditRows::refreshTotals();
    return true;
}

bool RemoveAction::redo(const std::shared_ptr<RemoveChange>& change)
{
    // The recorded ids are archived as they stand, without expanding the categories again.
    if (!archive(change->folders, change->channels, true))
        return false;
    takeOut(change->folders, change->channels);
    finish(change);
    return true;
}

} // namespace quenlark
