/*
 * Maps channel ids to titles, filled from the repository on construction; if that read fails, the
 * error is reported and the map starts empty.
 */
#include "player/ChannelCache.h"

#include <common/Report.h>
#include <data/Repository.h>

namespace quenlark {

ChannelCache::ChannelCache()
{
    try {
        add(_repository->channels.get(Data::Sort::none, Data::State::all));
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/ChannelCache"), QStringLiteral("init()"));
    }
}

void ChannelCache::add(const QList<Data::Channel>& list)
{
    // For an id listed twice the later title stays.
    for (const Data::Channel& channel : list)
        channels.insert(channel.id, channel.title);
}

void ChannelCache::remove(const QStringList& ids)
{
    for (const QString& id : ids)
        channels.remove(id);
}

} // namespace quenlark
