#pragma once

#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

namespace Common {

// Addresses of YouTube pages, and the video id a page address carries.
struct YouTube {
    static QUrl videoURL(const QString& id);
    static QString videoURLString(const QString& id);
    // Starts playback at `seconds` (whole seconds, as text).
    static QUrl videoURL(const QString& id, const QString& seconds);
    static QUrl channelURL(const QString& id);

    // The id of a watch, youtu.be, embed, shorts or live address; none for any other page.
    static std::optional<QString> videoID(const QString& address);
    static bool isVideoId(const QString& text);
};

// The query items of an address, decoded; a name given twice keeps its last value.
QMap<QString, QString> params(const QUrl& url);

} // namespace Common
