/*
 * Fills the node cache with the active channels of the given categories, skipping the repository
 * query when beginRequest() declines the request.
 */
#include "tree/ChannelNodeCache.h"

namespace quenlark {

void ChannelNodeCache::set(const QStringList& ids)
{
    if (!beginRequest(this->ids, ids))
        return;
    fill(QStringLiteral("Quenlark/ChannelNodeCache"), QStringLiteral("set(ids:)"),
         [&] { return makeNodes(_repository->channels.getParents(ids, channelSortCode(), Data::State::active)); });
}

} // namespace quenlark
