/*
 * Reads the JSON bodies of the YouTube API: error replies, and pages of subscriptions, playlist
 * items and videos. The small helpers turn a missing or wrongly typed field into an empty value,
 * so the parsers can follow nested paths without checking each step. A page is refused as a whole
 * only when the body is not an object or has no "items" array; a single row is dropped when its id
 * fails isSafeId.
 */
#include "services/api/Parse.h"
#include "services/api/Feed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Services::api {

namespace {
std::optional<QJsonObject> object(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// A value that is not a string also gives an empty text, so a numeric id later fails isSafeId
// instead of passing as its digits.
QString text(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString();
}

QJsonObject child(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toObject();
}

// Tries the format with milliseconds before the plain one and converts the result to UTC:
// 2024-05-01T12:00:00+02:00 becomes 10:00 UTC. Text that fits neither gives a null date, not an
// error.
QDateTime date(const QString& iso)
{
    QDateTime d = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toUTC() : QDateTime();
}

// The largest thumbnail that a small row still shows sharply.
QString thumbnail(const QJsonObject& thumbnails)
{
    // The order is the preference. With only "high" and "default" present, the lookup of "medium"
    // yields an empty text and the "high" address is returned.
    for (const char* size : {"medium", "high", "default"}) {
        const QString url = text(child(thumbnails, size), "url");
        if (!url.isEmpty())
            return url;
    }
    return {};
}
} // namespace

// The first non-empty "reason" in the error list wins, and "status" is used only when the list has
// none. A body that is not a JSON object gives an empty text, which neither isQuotaReason nor
// isRateLimitReason matches.
QString errorReason(const QByteArray& body)
{
    const auto root = object(body);
    if (!root)
        return {};
    const QJsonObject error = child(*root, "error");
    const QJsonArray errors = error.value(QLatin1String("errors")).toArray();
    for (const QJsonValue& e : errors) {
        const QString reason = text(e.toObject(), "reason");
        if (!reason.isEmpty())
            return reason;
    }
    return text(error, "status");
}

QString errorMessage(const QByteArray& body)
{
    const auto root = object(body);
    return root ? text(child(*root, "error"), "message").left(300) : QString();
}

// The comparison is exact, so a status from the fallback in errorReason, such as
// RESOURCE_EXHAUSTED, counts neither as a quota reason nor as a rate limit.
bool isQuotaReason(const QString& reason)
{
    return reason == QLatin1String("quotaExceeded") || reason == QLatin1String("dailyLimitExceeded");
}

bool isRateLimitReason(const QString& reason)
{
    return reason == QLatin1String("rateLimitExceeded") || reason == QLatin1String("userRateLimitExceeded");
}

std::optional<SubscriptionPage> SubscriptionPage::parse(const QByteArray& json)
{
    const auto root = object(json);
    if (!root || !root->value(QLatin1String("items")).isArray())
        return std::nullopt;
    SubscriptionPage page;
    page.nextPageToken = text(*root, "nextPageToken");
    const QJsonValue total = child(*root, "pageInfo").value(QLatin1String("totalResults"));
    // Without a number here the field keeps the default from its declaration, so a missing total
    // is not turned into a zero from the reply.
    if (total.isDouble())
        page.totalResults = total.toInt();
    for (const QJsonValue& value : root->value(QLatin1String("items")).toArray()) {
        const QJsonObject snippet = child(value.toObject(), "snippet");
        Item item;
        item.channelId = text(child(snippet, "resourceId"), "channelId");
        // Counted rather than silently lost, so the caller can tell a short page from one with
        // unusable rows.
        if (!isSafeId(item.channelId)) {
            ++page.malformed;
            continue;
        }
        item.title = text(snippet, "title");
        item.description = text(snippet, "description");
        item.thumbnail = thumbnail(child(snippet, "thumbnails"));
        item.subscribed = date(text(snippet, "publishedAt"));
        page.items.append(item);
    }
    return page;
}

std::optional<PlaylistPage> PlaylistPage::parse(const QByteArray& json)
{
    const auto root = object(json);
    if (!root || !root->value(QLatin1String("items")).isArray())
        return std::nullopt;
    PlaylistPage page;
    page.nextPageToken = text(*root, "nextPageToken");
    for (const QJsonValue& value : root->value(QLatin1String("items")).toArray()) {
        const QJsonObject item = value.toObject();
        QString id = text(child(item, "contentDetails"), "videoId");
        // The snippet is consulted only when the first place is empty; an id that is present but
        // unusable is counted as malformed without a second try.
        if (id.isEmpty())
            id = text(child(child(item, "snippet"), "resourceId"), "videoId");
        if (!isSafeId(id)) {
            ++page.malformed;
            continue;
        }
        page.videoIds.append(id);
    }
    return page;
}

std::optional<QList<VideoItem>> VideoItem::parse(const QByteArray& json)
{
    const auto root = object(json);
    if (!root || !root->value(QLatin1String("items")).isArray())
        return std::nullopt;
    QList<VideoItem> videos;
    for (const QJsonValue& value : root->value(QLatin1String("items")).toArray()) {
        const QJsonObject item = value.toObject();
        const QJsonObject snippet = child(item, "snippet");
        VideoItem video;
        video.id = text(item, "id");
        // Dropped without a count, unlike in the two page parsers. The result can be shorter than
        // "items", so match videos by id and not by position.
        if (!isSafeId(video.id))
            continue;
        video.channelId = text(snippet, "channelId");
        video.title = text(snippet, "title");
        video.description = text(snippet, "description");
        for (const QJsonValue& tag : snippet.value(QLatin1String("tags")).toArray())
            video.tags.append(tag.toString());
        video.published = date(text(snippet, "publishedAt"));
        video.live = text(snippet, "liveBroadcastContent");
        // An absent state is stored as "none", so later code never meets an empty one.
        if (video.live.isEmpty())
            video.live = QStringLiteral("none");
        video.duration = text(child(item, "contentDetails"), "duration");
        videos.append(video);
    }
    return videos;
}

// Derives the playlist id by swapping the prefix and keeping the other 22 characters, without a
// request: UCabcdefghijklmnopqrstuv gives UUabcdefghijklmnopqrstuv. An id of another length or
// prefix gives an empty text.
QString uploadsPlaylist(const QString& channelId)
{
    if (channelId.size() != 24 || !channelId.startsWith(QLatin1String("UC")) || !isSafeId(channelId))
        return {};
    return QStringLiteral("UU") + channelId.mid(2);
}

} // namespace Services::api
