#include "tree/ChannelNodeCache.h"

#include <common/Report.h>

#include <exception>

namespace quenlark {

void ChannelNodeCache::set(const QStringList& ids)
{
    // Element by element: the same categories in another order are another request.
    if (ids == this->ids)
        return;
    beginRequest();
    nodes.clear();
    this->ids = ids;
    try {
        nodes = makeNodes(_repository->channels.getParents(ids, channelSortCode(), Data::State::active));
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/ChannelNodeCache"), QStringLiteral("set(ids:)"));
    }
}

} // namespace quenlark
