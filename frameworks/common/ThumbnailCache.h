#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace Common {

// Thumbnail images kept as "<id>.jpg" in one folder. A fetch answers from the file when it is
// there, without a request; otherwise it downloads the image (https only), stores it atomically
// and answers with its bytes. Any failure (unsafe id, refused address, transfer error, a status
// other than 200, no image, too large, timeout) answers with empty bytes and stores nothing.
// Fetches are asynchronous and may be started from any thread; the result arrives on another
// thread, so continue with `.then(context, ...)` to get back to a view. Never block the main
// thread on the future.
class ThumbnailCache {
public:
    static constexpr qint64 sizeCap = 2 * 1024 * 1024;

    // Process-wide settings; tests point them at a loopback server.
    struct Options {
        QString videoBase = QStringLiteral("https://i.ytimg.com/vi/"); // + "<id>/mqdefault.jpg"
        bool loopbackHttp = false; // also allow http to 127.0.0.1, ::1 and localhost
        int timeoutMs = 30000;     // a transfer with no progress for this long fails
    };
    static Options options();
    static void setOptions(const Options& options);

    explicit ThumbnailCache(QString folder);

    const QString& folder() const { return _folder; }
    // The file an id is kept in; empty for an unsafe id.
    QString path(const QString& id) const;

    // A channel's image from its address, kept under the channel id.
    QFuture<QByteArray> fetch(const QString& url, const QString& id) const;
    // A video's image, addressed and kept by the video id.
    QFuture<QByteArray> fetch(const QString& videoId) const;

    // The address a video's thumbnail is fetched from.
    static QString videoAddress(const QString& videoId);

private:
    QString _folder;
};

} // namespace Common
