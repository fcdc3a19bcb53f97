/*
 * Loads one category's active folders and channels, and leaves the nodes alone when that category
 * is already stored.
 */
#include "tree/MixedNodeCache.h"

#include "shared/Settings.h"

namespace quenlark {

void MixedNodeCache::set(const QString& id)
{
    if (!beginRequest(this->id, id))
        return;
    fill(QStringLiteral("Quenlark/MixedNodeCache"), QStringLiteral("set(id:)"), [&] {
        // Both reads finish before the nodes are assigned, so a failure in either leaves no half
        // list.
        const QList<NodePtr> folders = makeNodes(_repository->folders.get(id, Data::Sort::title, Data::State::active));
        const QList<NodePtr> channels = makeNodes(_repository->channels.get(id, channelSortCode(), Data::State::active));
        return folderPosition.wrappedValue() == FolderPosition::folderAbove ? folders + channels : channels + folders;
    });
}

} // namespace quenlark
