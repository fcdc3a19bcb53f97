#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The pieces of the YouTube Data API's JSON answers that the services read.
namespace Services::api {

// The first `errors[].reason` of an error answer ("quotaExceeded", "playlistNotFound", ...).
QString errorReason(const QByteArray& body);
// The human-readable `error.message`, cut to a sensible length.
QString errorMessage(const QByteArray& body);
bool isQuotaReason(const QString& reason);
bool isRateLimitReason(const QString& reason);

struct SubscriptionPage {
    struct Item {
        QString channelId;
        QString title;
        QString description;
        QString thumbnail;
        QDateTime subscribed;
    };
    QList<Item> items;
    QString nextPageToken;
    int totalResults = -1;
    int malformed = 0; // items without a usable channel id

    static std::optional<SubscriptionPage> parse(const QByteArray& json);
};

struct PlaylistPage {
    QStringList videoIds; // newest first
    QString nextPageToken;
    int malformed = 0;

    static std::optional<PlaylistPage> parse(const QByteArray& json);
};

struct VideoItem {
    QString id;
    QString channelId; // the channel YouTube says the video belongs to
    QString title;
    QString description;
    QStringList tags;
    QString duration; // ISO 8601
    QDateTime published;
    QString live; // "none", "live" or "upcoming"

    static std::optional<QList<VideoItem>> parse(const QByteArray& json);
};

// The uploads playlist of a channel ("UC..." -> "UU..."); empty for an id of another shape.
QString uploadsPlaylist(const QString& channelId);

} // namespace Services::api
