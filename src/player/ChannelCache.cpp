#include "player/ChannelCache.h"

namespace quenlark {

void ChannelCache::add(const QList<Data::Channel>& channels)
{
    for (const Data::Channel& channel : channels)
        _titles.insert(channel.id, channel.title);
}

void ChannelCache::remove(const QStringList& ids)
{
    for (const QString& id : ids)
        _titles.remove(id);
}

} // namespace quenlark
