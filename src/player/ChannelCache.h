#pragma once

#include <data/Records.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quenlark {

// The titles the video list shows beside each video: channel id to channel title.
class ChannelCache {
public:
    // Adds or replaces the entry of each channel.
    void add(const QList<Data::Channel>& channels);
    // Ids without an entry are ignored.
    void remove(const QStringList& ids);

    QString title(const QString& id) const { return _titles.value(id); }
    bool contains(const QString& id) const { return _titles.contains(id); }
    qsizetype size() const { return _titles.size(); }

private:
    QHash<QString, QString> _titles;
};

} // namespace quenlark
