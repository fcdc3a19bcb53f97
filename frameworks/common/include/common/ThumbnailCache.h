#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace Common {

// The handle of one thumbnail fetch; copies share it. Cancelling drops the answer: called on the
// context's thread, no answer is delivered after it returns. Letting the handle go does not
// cancel.
class ThumbnailFetch {
public:
    ThumbnailFetch() = default;
    void cancel() const;

    struct State; // opaque

private:
    friend class ThumbnailCache;
    explicit ThumbnailFetch(std::shared_ptr<State> state) : _state(std::move(state)) {}
    std::shared_ptr<State> _state;
};

// Thumbnail images kept as "<id>.jpg" in one folder. A fetch answers from the file when it is
// there and decodes, without a request; otherwise it drops the file, downloads the image (https
// only), stores it atomically and answers with its bytes. Any failure (unsafe id, refused address,
// transfer error, a status other than 200, bytes that do not decode as an image, too large,
// timeout) answers with empty bytes and stores nothing.
// Fetches may be started from any thread. The answer is delivered once, on the thread of
// `context` through its event loop and never inside the fetch call; it is dropped when the
// context is destroyed first or the fetch was cancelled (without a context nothing is delivered).
class ThumbnailCache {
public:
    static constexpr qint64 sizeCap = 2 * 1024 * 1024;

    // Process-wide settings; tests point them at a loopback server.
    struct Options {
        QString videoBase = QStringLiteral("https://i.ytimg.com/vi/"); // + "<id>/mqdefault.jpg"
        bool loopbackHttp = false; // also allow http to 127.0.0.1, ::1 and localhost
        int timeoutMs = 30000;     // a transfer with no progress for this long fails
        int deadlineMs = 60000;    // a transfer not done this long after its start fails
    };
    static Options options();
    static void setOptions(const Options& options);

    explicit ThumbnailCache(QString folder);

    const QString& folder() const { return _folder; }
    // The file an id is kept in; empty for an unsafe id.
    QString path(const QString& id) const;

    using Answer = std::function<void(const QByteArray& bytes)>;

    // A channel's image from its address, kept under the channel id.
    ThumbnailFetch fetch(const QString& url, const QString& id, QObject* context, Answer answer) const;
    // A video's image, addressed and kept by the video id.
    ThumbnailFetch fetch(const QString& videoId, QObject* context, Answer answer) const;

    // The address a video's thumbnail is fetched from.
    static QString videoAddress(const QString& videoId);

private:
    QString _folder;
};

} // namespace Common
