/*
 * Holds a list of video records read through the repository and flips the watched flags in it. set
 * and seachVideo replace the whole list; the marking methods then change flags in place, by
 * channel or by id through one shared helper. Nothing here tells the table, so a caller that
 * replaces the list has to reload the rows itself.
 */
#include "player/VideoCache.h"

#include "shared/Settings.h"

#include <common/Report.h>
#include <data/Repository.h>

#include <QList>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/VideoCache");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString& piece)
{
    qsizetype from = 0;
    qsizetype to = piece.size();
    // Both loops stop where the ends meet, so a piece of blanks gives an empty string. For " a b "
    // the ends stop at 1 and 4, and "a b" remains.
    while (from < to && isBlank(piece[from]))
        ++from;
    while (to > from && isBlank(piece[to - 1]))
        --to;
    return piece.mid(from, to - from);
}

template <class Matches>
void setWatchedWhere(QList<Data::Video>& videos, bool watched, Matches&& matches)
{
    // The positions are gathered before the first write, so the predicate sees the flags as they
    // were.
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < videos.size(); ++i)
        if (matches(videos[i]))
            positions.append(i);
    for (const qsizetype i : positions)
        videos[i].watched = watched;
}
} // namespace

int VideoCache::filter()
{
    return videoListMode.wrappedValue() == VideoListMode::unwached ? Data::VideoFilter::unwatched : Data::VideoFilter::all;
}

QStringList VideoCache::searchTerms(const QString& text)
{
    QStringList terms;
    // Empty pieces are dropped before trimming: "qt, ,c++," gives "qt", "" and "c++".
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        terms.append(trimBlanks(piece));
    return terms;
}

void VideoCache::set(const QStringList& channels)
{
    try {
        // The assignment runs only after the read has returned, so an exception leaves the old
        // list untouched.
        videos = _repository->videos.getChannels(channels, Data::VideoSort::date, filter());
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("set(_:)"));
    }
}

void VideoCache::seachVideo(const QStringList& channels, const QString& text)
{
    try {
        const Data::Videos& store = _repository->videos;
        if (!videoMetaSearch.wrappedValue()) {
            videos = store.search(channels, text);
            return;
        }
        const QStringList terms = searchTerms(text);
        // A set, so that a video found by both tag and title is listed once. It has no order of
        // its own; getIds is given the sort.
        QSet<QString> ids = store.searchTag(channels, terms);
        ids.unite(store.searchTitle(channels, terms));
        videos = store.getIds(QStringList(ids.cbegin(), ids.cend()), Data::VideoSort::date, filter());
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("seachVideo(from:_:)"));
    }
}

void VideoCache::markAllWatched()
{
    // Marked videos stay in the list even when it was read with the unwatched filter; the next
    // read drops them.
    for (Data::Video& video : videos)
        video.watched = true;
}

void VideoCache::markWatchedChannels(const QSet<QString>& channels)
{
    setWatchedWhere(videos, true, [&](const Data::Video& video) { return channels.contains(video.channelId); });
}

void VideoCache::markWatchedIds(const QSet<QString>& ids)
{
    setWatched(ids, true);
}

void VideoCache::markUnwatched(const QSet<QString>& ids)
{
    setWatched(ids, false);
}

void VideoCache::setWatched(const QSet<QString>& ids, bool watched)
{
    setWatchedWhere(videos, watched, [&](const Data::Video& video) { return ids.contains(video.id); });
}

} // namespace quenlark
