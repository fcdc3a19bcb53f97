#include "edits/RemoveAction.h"

#include "shared/Changes.h"
#include "player/VideoController.h"
#include "tree/ChannelNodeController.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeHelperBase.h"
#include "shared/TreeState.h"

#include <common/Report.h>
#include <common/Views.h>
#include <data/Repository.h>
#include <data/Schema.h>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/RemoveAction");
}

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
        if (node->type == NodeType::channel)
            ids.append(node->id);
        else if (node->type == NodeType::folder)
            ids.append(_schema->descendants(node->id, Data::SchemaFilter::channels));
    }
    return ids;
}

bool RemoveAction::archive(const QStringList& folders, const QStringList& channels, bool removed)
{
    bool written = true;
    if (!channels.isEmpty()) {
        try {
            _repository->channels.remove(channels, removed);
        } catch (const std::exception& error) {
            Common::report(error, file, QStringLiteral("channelRemoved(_:_:)"));
            written = false;
        }
    }
    if (!folders.isEmpty()) {
        try {
            _repository->folders.remove(folders, removed);
        } catch (const std::exception& error) {
            Common::report(error, file, QStringLiteral("folderRemoved(_:_:)"));
            written = false;
        }
    }
    return written;
}

void RemoveAction::removeFromTree(const QStringList& folders, const QStringList& channels)
{
    _schema->decrease(channels);
    _schema->decrease(folders);
    _schema->erase(channels);
    _schema->erase(folders);
}

void RemoveAction::removeChannelListRows(const QStringList& channels)
{
    if (channels.isEmpty())
        return;
    if (auto* list = Common::Views::resolve<ChannelNodeController>(); list && list->nodeHelper)
        list->nodeHelper->removeNodes(channels);
}

void RemoveAction::record(const QStringList& folders, const QStringList& channels)
{
    refreshCounts();
    nodeCache->reset();
    _changes->undos.append(std::make_shared<RemoveChange>(folders, channels));
}

void RemoveAction::clearVideoList(const QStringList& channels)
{
    for (const QString& id : channels) {
        if (selectedChannels.contains(id)) {
            selectedChannels = {};
            if (auto* videos = Common::Views::resolve<VideoController>())
                videos->reloadVideos();
            return;
        }
    }
}

void RemoveAction::removeMixed()
{
    const QList<NodePtr> targets = removeTargets();
    if (targets.isEmpty())
        return;
    const QStringList folders = folderIds(targets);
    const QStringList channels = channelIds(targets);
    archive(folders, channels, true);
    removeFromTree(folders, channels);
    clearVideoList(channels);
    nodeHelper->removeNodes(channels + folders);
    record(folders, channels);
}

void RemoveAction::removeFolders()
{
    const QList<NodePtr> targets = removeTargets();
    if (targets.isEmpty())
        return;
    const QStringList folders = folderIds(targets);
    const QStringList channels = channelIds(targets);
    archive(folders, channels, true);
    removeFromTree(folders, channels);
    clearVideoList(channels);
    removeChannelListRows(channels);
    nodeHelper->removeNodes(channels + folders);
    record(folders, channels);
}

void RemoveAction::removeChannels()
{
    const QList<NodePtr> targets = removeTargets();
    if (targets.isEmpty())
        return;
    QStringList channels;
    for (const NodePtr& node : targets)
        if (node->type == NodeType::channel)
            channels.append(node->id);
    archive({}, channels, true);
    removeFromTree({}, channels);
    clearVideoList(channels);
    removeChannelListRows(channels);
    nodeHelper->removeNodes(channels);
    record({}, channels);
}

bool RemoveAction::undo(const std::shared_ptr<RemoveChange>& change)
{
    // Channels restored meanwhile (or gone) are left out.
    QStringList channels;
    try {
        for (const Data::Channel& channel : _repository->channels.getIds(change->channels, Data::Sort::none, Data::State::archived))
            channels.append(channel.id);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("undo(_:)"));
        return false;
    }
    // Nothing left to bring back: the record has had its day and goes.
    if (change->folders.isEmpty() && channels.isEmpty())
        return true;
    if (!archive(change->folders, channels, false))
        return false;
    _schema->set();
    reloadOutlines();
    nodeCache->reset();
    _changes->redos.append(std::make_shared<RemoveChange>(change->folders, channels));
    return true;
}

bool RemoveAction::redo(const std::shared_ptr<RemoveChange>& change)
{
    if (!archive(change->folders, change->channels, true))
        return false;
    removeFromTree(change->folders, change->channels);
    clearVideoList(change->channels);
    reloadOutlines();
    _changes->undos.append(change);
    return true;
}

} // namespace quenlark
