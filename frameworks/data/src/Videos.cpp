#include "data/Videos.h"

#include "data/Support.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>


namespace Data {

using namespace detail;

namespace {

const char* const file = "Data/Videos";
const QByteArray columns = "SELECT id, channel_id, title, duration, published, watched FROM videos WHERE ";
const QByteArray ofChannels = "channel_id IN (SELECT value FROM json_each(?1))";
const QByteArray byIds = "UPDATE videos SET watched = ?1 WHERE id IN (SELECT value FROM json_each(?2))";

QByteArray filterClause(int code)
{
    switch (code) {
    case VideoFilter::all: return "1";
    case VideoFilter::unwatched: return "watched = 0";
    }
    unknownCode("video filter", code);
}

// Date order is applied here, not in SQL: SQLite's sorter takes several times longer than the
// query itself for a category's tens of thousands of rows.
QByteArray orderClause(int code)
{
    switch (code) {
    case Sort::none: return "";
    case Sort::title: return " ORDER BY title COLLATE TITLE, id";
    case Sort::date: return "";
    }
    unknownCode("video sort", code);
}

// Texts that repeat across many rows, such as durations, are converted once and shared, saving
// an allocation per row; the cache stays small whatever the rows hold.
class SharedTexts {
public:
    const QString& get(const char* bytes, int size)
    {
        std::string key(bytes, size_t(size));
        if (const auto found = _texts.find(key); found != _texts.end())
            return found->second;
        _scratch = QString::fromUtf8(bytes, size);
        if (_texts.size() >= limit)
            return _scratch;
        return _texts.emplace(std::move(key), _scratch).first->second;
    }

private:
    static constexpr size_t limit = 8192;
    std::unordered_map<std::string, QString> _texts;
    QString _scratch;
};

// Puts element order[k] at position k, in place: each cycle of the permutation is walked once,
// so no second list of the rows is made.
void permute(QList<Video>& videos, std::vector<qsizetype>& order)
{
    for (qsizetype k = 0; k < qsizetype(order.size()); ++k) {
        if (order[size_t(k)] == k || order[size_t(k)] < 0)
            continue;
        Video held = std::move(videos[k]);
        qsizetype j = k;
        while (order[size_t(j)] != k) {
            const qsizetype from = order[size_t(j)];
            videos[j] = std::move(videos[from]);
            order[size_t(j)] = -1;
            j = from;
        }
        videos[j] = std::move(held);
        order[size_t(j)] = -1;
    }
}

QList<Video> readAll(Sqlite::Statement& s, int sort)
{
    QList<Video> videos;
    std::vector<qint64> published;
    // Rows of one channel come in runs; sharing the id string saves a conversion and an
    // allocation per row.
    QString channel;
    QByteArray channelBytes;
    SharedTexts durations;
    while (s.step()) {
        Video& video = videos.emplaceBack();
        video.id = s.text(0);
        const char* bytes = s.rawText(1);
        const int size = s.rawSize(1);
        if (size != channelBytes.size() || std::memcmp(bytes, channelBytes.constData(), size_t(size)) != 0) {
            channelBytes = QByteArray(bytes, size);
            channel = QString::fromUtf8(channelBytes);
        }
        video.channelId = channel;
        video.title = s.text(2);
        video.duration = durations.get(s.rawText(3), s.rawSize(3));
        video.watched = s.boolean(5);
        const qint64 seconds = s.integer(4);
        video.published = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
        published.push_back(seconds);
    }
    if (sort != Sort::date)
        return videos;
    // Newest first; among videos of the same second, a fixed order by id.
    std::vector<qsizetype> order(published.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const qint64 left = published[size_t(a)];
        const qint64 right = published[size_t(b)];
        return left != right ? left > right : videos[a].id > videos[b].id;
    });
    permute(videos, order);
    return videos;
}

QList<Video> query(const QByteArray& sql, int sort, const QByteArray& list = {})
{
    auto connection = Database::connection();
    auto statement = connection->prepare(sql + orderClause(sort));
    if (!list.isNull())
        statement.bind(1, list);
    return readAll(statement, sort);
}

QSet<QString> ids(const QByteArray& sql, const QByteArray& list = {})
{
    auto connection = Database::connection();
    auto statement = connection->prepare(sql);
    if (!list.isNull())
        statement.bind(1, list);
    return collectIds(statement);
}

// Ids of the channels' videos whose title contains any of the terms.
QSet<QString> matchingTitles(const QStringList& channels, const QStringList& str)
{
    const QByteArray terms = searchTerms(str);
    if (channels.isEmpty() || terms.isEmpty())
        return {};
    auto connection = Database::connection();
    auto statement = connection->prepare("SELECT id FROM videos WHERE " + ofChannels + " AND contains_any(title, ?2)");
    statement.bind(1, jsonList(channels)).bind(2, terms);
    return collectIds(statement);
}

// Ids of the channels' videos whose tags contain any of the terms. For a few channels the
// videos lead to their tags; for many, one pass over all tags is cheaper than a lookup per video.
QSet<QString> matchingTags(const QStringList& channels, const QStringList& str)
{
    const QByteArray terms = searchTerms(str);
    if (channels.isEmpty() || terms.isEmpty())
        return {};
    auto connection = Database::connection();
    auto count = connection->prepare("SELECT count(*) FROM channels");
    const bool many = count.step() && channels.size() * 10 > count.integer(0);
    auto statement = connection->prepare(
        many ? "SELECT m.id FROM video_metadata m WHERE contains_any(m.tags, ?2) "
               "AND EXISTS (SELECT 1 FROM videos v WHERE v.id = m.id AND v." + ofChannels + ")"
             : "SELECT v.id FROM videos v JOIN video_metadata m ON m.id = v.id WHERE v." + ofChannels + " AND contains_any(m.tags, ?2)");
    statement.bind(1, jsonList(channels)).bind(2, terms);
    return collectIds(statement);
}

// The ids that `where` picks among the unwatched videos, all of them then marked watched, in one
// write transaction so that nothing stored meanwhile is marked without being returned. Reading
// the ids from the unwatched index first is cheaper than a RETURNING clause, which buffers
// every updated row before handing out the first.
QSet<QString> markUnwatched(const QByteArray& where, const QByteArray& list = {})
{
    auto connection = Database::connection();
    Sqlite::Transaction transaction(*connection);
    auto select = connection->prepare("SELECT id FROM videos WHERE watched = 0" + where);
    auto update = connection->prepare("UPDATE videos SET watched = 1 WHERE watched = 0" + where);
    if (!list.isNull()) {
        select.bind(1, list);
        update.bind(1, list);
    }
    QSet<QString> marked = collectIds(select);
    update.run();
    transaction.commit();
    return marked;
}

void update(const QByteArray& sql, bool watched, const QByteArray& list = {})
{
    auto connection = Database::connection();
    auto statement = connection->prepare(sql);
    statement.bind(1, watched);
    if (!list.isNull())
        statement.bind(2, list);
    statement.run();
}

} // namespace

QList<Video> Videos::get(int sort, int filter) const
{
    return guarded("Reading the videos", file, "get(sort:filter:)",
                   [&] { return query(columns + filterClause(filter), sort); });
}

QList<Video> Videos::getChannels(const QStringList& channels, int sort, int filter) const
{
    return guarded("Reading the videos of channels", file, "get(channels:sort:filter:)", [&] {
        const QByteArray sql = columns + ofChannels + " AND " + filterClause(filter);
        return channels.isEmpty() ? QList<Video>() : query(sql, sort, jsonList(channels));
    });
}

QList<Video> Videos::getIds(const QStringList& ids, int sort, int filter) const
{
    return guarded("Reading videos by id", file, "get(ids:sort:filter:)", [&] {
        const QByteArray sql = columns + "id IN (SELECT value FROM json_each(?1)) AND " + filterClause(filter);
        return ids.isEmpty() ? QList<Video>() : query(sql, sort, jsonList(ids));
    });
}

QSet<QString> Videos::identifiers(int filter) const
{
    return guarded("Reading the video ids", file, "identifiers(_:)",
                   [&] { return ids("SELECT id FROM videos WHERE " + filterClause(filter)); });
}

QSet<QString> Videos::identifiers(const QStringList& channels, int filter) const
{
    return guarded("Reading the video ids of channels", file, "identifiers(channels:_:)", [&] {
        const QByteArray sql = "SELECT id FROM videos WHERE " + ofChannels + " AND " + filterClause(filter);
        return channels.isEmpty() ? QSet<QString>() : ids(sql, jsonList(channels));
    });
}

QSet<QString> Videos::stored(const QStringList& ids) const
{
    return guarded("Looking up video ids", file, "stored(_:)", [&] {
        // Driven by the list, one search of the id index per id: an IN list would first be
        // copied into a sorted temporary table.
        const QByteArray sql = "SELECT v.id FROM json_each(?1) j JOIN videos v ON v.id = j.value";
        return ids.isEmpty() ? QSet<QString>() : Data::ids(sql, jsonList(ids));
    });
}

QHash<QString, QDateTime> Videos::newest() const
{
    return guarded("Reading the newest video dates", file, "newest()", [&] {
        // A max() per channel is one descent of the primary key, where a GROUP BY over the
        // videos would read every row. Channels without videos are skipped here: a condition on
        // the max() in SQL would run it twice.
        auto connection = Database::connection();
        auto statement = connection->prepare(
            "SELECT c.id, (SELECT max(v.published) FROM videos v WHERE v.channel_id = c.id) FROM channels c");
        QHash<QString, QDateTime> result;
        while (statement.step())
            if (!statement.isNull(1))
                result.insert(statement.text(0), QDateTime::fromSecsSinceEpoch(statement.integer(1), Qt::UTC));
        return result;
    });
}

QList<Video> Videos::search(const QStringList& channels, const QString& text) const
{
    return guarded("Searching videos", file, "search(_:_:)", [&] {
        const QString pattern = containsPattern(text);
        if (channels.isEmpty() || pattern.isEmpty())
            return QList<Video>();
        auto connection = Database::connection();
        auto statement = connection->prepare(columns + ofChannels + " AND fold(title) LIKE ?2 ESCAPE '\\'");
        statement.bind(1, jsonList(channels)).bind(2, pattern);
        return readAll(statement, Sort::date);
    });
}

QSet<QString> Videos::searchTag(const QStringList& channels, const QStringList& str) const
{
    return guarded("Searching video tags", file, "searchTag(_:str:)",
                   [&] { return matchingTags(channels, str); });
}

QSet<QString> Videos::searchTitle(const QStringList& channels, const QStringList& str) const
{
    return guarded("Searching video titles", file, "searchTitle(_:str:)",
                   [&] { return matchingTitles(channels, str); });
}

void Videos::insert(const QList<Video>& videos) const
{
    guarded("Storing videos", file, "insert(_:)", [&] {
        if (videos.isEmpty())
            return;
        auto connection = Database::connection();
        Sqlite::Transaction transaction(*connection);
        auto statement = connection->prepare(
            "INSERT INTO videos (id, channel_id, title, duration, published, watched) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
            "ON CONFLICT (id) DO UPDATE SET channel_id = excluded.channel_id, title = excluded.title, "
            "duration = excluded.duration, published = excluded.published");
        for (const Video& video : videos) {
            statement.bind(1, video.id).bind(2, video.channelId).bind(3, video.title).bind(4, video.duration);
            statement.bind(5, video.published).bind(6, video.watched);
            statement.run();
        }
        transaction.commit();
    });
}

void Videos::erase(const QStringList& channels) const
{
    guarded("Deleting videos", file, "delete(_:)", [&] {
        if (channels.isEmpty())
            return;
        const QByteArray list = jsonList(channels);
        auto connection = Database::connection();
        Sqlite::Transaction transaction(*connection);
        connection->prepare("DELETE FROM video_metadata WHERE id IN (SELECT id FROM videos WHERE " + ofChannels + ")").bind(1, list).run();
        connection->prepare("DELETE FROM videos WHERE " + ofChannels).bind(1, list).run();
        transaction.commit();
    });
}

void Videos::setWatched(bool watched) const
{
    guarded("Marking every video", file, "setWatched(_:)",
            [&] { update("UPDATE videos SET watched = ?1 WHERE watched <> ?1", watched); });
}

void Videos::setWatched(bool watched, const QString& video) const
{
    guarded("Marking a video", file, "setWatched(_:video:)", [&] {
        auto connection = Database::connection();
        connection->prepare("UPDATE videos SET watched = ?1 WHERE id = ?2").bind(1, watched).bind(2, video).run();
    });
}

void Videos::setWatchedChannels(bool watched, const QStringList& channels) const
{
    guarded("Marking the videos of channels", file, "setWatched(_:channels:)", [&] {
        if (!channels.isEmpty())
            update("UPDATE videos SET watched = ?1 WHERE watched <> ?1 AND channel_id IN (SELECT value FROM json_each(?2))", watched,
                   jsonList(channels));
    });
}

void Videos::setWatchedVideos(bool watched, const QStringList& videos) const
{
    guarded("Marking videos", file, "setWatched(_:videos:)", [&] {
        if (!videos.isEmpty())
            update(byIds, watched, jsonList(videos));
    });
}

void Videos::setWatchedVideos(bool watched, const QSet<QString>& videos) const
{
    guarded("Marking videos", file, "setWatched(_:videos:)", [&] {
        if (!videos.isEmpty())
            update(byIds, watched, jsonList(videos));
    });
}

QSet<QString> Videos::markUnwatchedAsWatched() const
{
    return guarded("Marking every unwatched video", file, "markUnwatchedAsWatched()",
                   [&] { return markUnwatched({}); });
}

QSet<QString> Videos::markUnwatchedAsWatched(const QStringList& channels) const
{
    return guarded("Marking the unwatched videos of channels", file, "markUnwatchedAsWatched(channels:)", [&] {
        return channels.isEmpty() ? QSet<QString>() : markUnwatched(" AND " + ofChannels, jsonList(channels));
    });
}

} // namespace Data
