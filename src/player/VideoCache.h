#pragma once

#include <common/Container.h>
#include <data/Records.h>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Data {
class Repository;
}

namespace quenlark {

// The videos the list shows, in the order the database returned them: those of the selected
// channels, or the result of the last search. A failed read keeps what was there. Marking
// changes the cached records only; the database, counters and rows are the callers' work.
class VideoCache {
public:
    Common::Dependency<Data::Repository> _repository;
    QList<Data::Video> videos;

    // The videos of the channels, all or the unwatched ones by "videoListMode".
    void set(const QStringList& channels);
    // A plain title search (watched videos too), or with "videoMetaSearch" a search of tags and
    // titles for the comma-separated terms, filtered by "videoListMode".
    void seachVideo(const QStringList& channels, const QString& text);

    void markAllWatched();
    void markWatchedChannels(const QSet<QString>& channels);
    void markWatchedIds(const QSet<QString>& ids);
    void markUnwatched(const QSet<QString>& ids);

    // The terms of a meta search: the pieces between commas, empty ones dropped, each trimmed of
    // spaces and tabs; a piece of blanks stays as an empty term.
    static QStringList searchTerms(const QString& text);
    // The Data::VideoFilter of the current "videoListMode".
    static int filter();

private:
    void setWatched(const QSet<QString>& ids, bool watched);
};

} // namespace quenlark
