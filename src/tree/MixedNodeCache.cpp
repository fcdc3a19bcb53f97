#include "tree/MixedNodeCache.h"

#include "core/Settings.h"

#include <common/Report.h>

#include <exception>

namespace quenlark {

void MixedNodeCache::set(const QString& id)
{
    if (id == this->id)
        return;
    beginRequest();
    nodes.clear();
    this->id = id;
    // On an error the list stays empty and the request stays stored: asking again for the same
    // category does not retry until the cache is reset or loaded for another one.
    try {
        const QList<NodePtr> folders = makeNodes(_repository->folders.get(id, Data::Sort::title, Data::State::active));
        const QList<NodePtr> channels = makeNodes(_repository->channels.get(id, channelSortCode(), Data::State::active));
        nodes = folderPosition.wrappedValue() == FolderPosition::folderAbove ? folders + channels : channels + folders;
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/MixedNodeCache"), QStringLiteral("set(id:)"));
    }
}

} // namespace quenlark
