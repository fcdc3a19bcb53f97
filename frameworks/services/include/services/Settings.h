#pragma once

#include <QString>
#include <QVariantMap>

// The settings keys of the YouTube download. The endpoints default to Google's public addresses;
// tests and benchmarks point them at a loopback server.
namespace Services::Settings {

// Base of the YouTube Data API; the method name ("subscriptions", "videos", ...) is appended.
inline const QString apiEndpoint = QStringLiteral("youtubeApiEndpoint");
// A channel's public feed; "channel_id=<id>" is added as the query.
inline const QString feedEndpoint = QStringLiteral("youtubeFeedEndpoint");
// Where video thumbnails come from; "<id>/mqdefault.jpg" is appended.
inline const QString videoThumbnailEndpoint = QStringLiteral("youtubeThumbnailEndpoint");
// Set after Google answered that the day's quota is used up: no request goes out before it.
inline const QString quotaPausedUntil = QStringLiteral("youtubeQuotaPausedUntil");

inline const QString defaultApiEndpoint = QStringLiteral("https://www.googleapis.com/youtube/v3/");
inline const QString defaultFeedEndpoint = QStringLiteral("https://www.youtube.com/feeds/videos.xml");
inline const QString defaultVideoThumbnailEndpoint = QStringLiteral("https://i.ytimg.com/vi/");

// For registering with the application's other defaults; unregistered keys read the same.
inline QVariantMap defaults()
{
    return {
        {apiEndpoint, defaultApiEndpoint},
        {feedEndpoint, defaultFeedEndpoint},
        {videoThumbnailEndpoint, defaultVideoThumbnailEndpoint},
    };
}

} // namespace Services::Settings
