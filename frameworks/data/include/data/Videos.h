#pragma once

#include "data/Records.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace Data {

// The stored videos. `sort`: Sort (0 none, 1 title, 2 publication date, newest first);
// `filter`: VideoFilter (0 all, 2 unwatched). Every call throws Common::Exception.
class Videos {
public:
    QList<Video> get(int sort, int filter) const;
    QList<Video> getChannels(const QStringList& channels, int sort, int filter) const;
    QList<Video> getIds(const QStringList& ids, int sort, int filter) const;
    QSet<QString> identifiers(int filter) const;
    QSet<QString> identifiers(const QStringList& channels, int filter) const;
    // The ones of these ids that are stored, in one look-up of the id index.
    QSet<QString> stored(const QStringList& ids) const;
    // The publication date of each stored channel's newest video; a channel without videos has
    // no entry.
    QHash<QString, QDateTime> newest() const;

    // Videos of the channels whose title contains the text, watched or not, newest first. A
    // blank text matches nothing.
    QList<Video> search(const QStringList& channels, const QString& text) const;
    // Ids of the videos of the channels whose tags, or title, contain any of the terms.
    QSet<QString> searchTag(const QStringList& channels, const QStringList& str) const;
    QSet<QString> searchTitle(const QStringList& channels, const QStringList& str) const;

    // Stores the videos in one transaction. A video already stored keeps its watched flag.
    void insert(const QList<Video>& videos) const;
    // Deletes the videos of the given channels, with their metadata.
    void erase(const QStringList& channels) const; // delete(_:)

    void setWatched(bool watched) const;                          // every video
    void setWatched(bool watched, const QString& video) const;    // one video
    void setWatchedChannels(bool watched, const QStringList& channels) const;
    void setWatchedVideos(bool watched, const QStringList& videos) const;
    void setWatchedVideos(bool watched, const QSet<QString>& videos) const;
    // Sets the unwatched videos (of the channels) watched and gives the ids it changed. One
    // statement: a video stored meanwhile is either marked and among the ids, or left alone.
    QSet<QString> markUnwatchedAsWatched() const;
    QSet<QString> markUnwatchedAsWatched(const QStringList& channels) const;
};

} // namespace Data
