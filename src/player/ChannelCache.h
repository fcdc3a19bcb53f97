#pragma once

#include <common/Container.h>
#include <data/Records.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Data {
class Repository;
}

namespace quenlark {

// The titles the video list shows under each video: channel id to channel title. Filled from
// the database when it is made; afterwards only the subscription download changes it.
class ChannelCache {
public:
    ChannelCache();

    Common::Dependency<Data::Repository> _repository;
    QHash<QString, QString> channels;

    // Adds or replaces the title of each channel.
    void add(const QList<Data::Channel>& channels);
    // Ids without an entry are ignored.
    void remove(const QStringList& ids);
};

} // namespace quenlark
