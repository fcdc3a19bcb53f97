/*
 * Fetches thumbnail images through a disk cache and answers on the thread of the caller's context
 * object. fetch() turns an id into a file path and hands over to start(), which queues the work on
 * the network thread. There download() answers from a kept file, or requests the image, checks it
 * and stores it. The outcome travels back through a Delivery, with empty bytes standing for
 * failure. The returned handle shares a cancel flag with that Delivery, so a fetch can be called
 * off while it is under way.
 */
#include "common/ThumbnailCache.h"
#include "common/FileSystem.h"
#include "common/NetworkThread.h"
#include "common/YouTube.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <atomic>
#include <memory>
#include <utility>

namespace Common {

// Shared by the caller's handle and the Delivery, so it outlives whichever goes first. Atomic
// because one thread may cancel while the network thread reads the flag.
struct ThumbnailFetch::State {
    std::atomic<bool> canceled = false;
};

namespace {
QMutex optionsMutex;
ThumbnailCache::Options& currentOptions()
{
    static ThumbnailCache::Options options;
    return options;
}

using State = std::shared_ptr<ThumbnailFetch::State>;

// Carries the one answer of a fetch to the thread of its context. The relay lives in that thread,
// so the context's guard is only read where the context is destroyed, and no call is ever queued
// on an object that may be gone.
class Delivery {
public:
    Delivery(QObject* context, ThumbnailCache::Answer answer) : _context(context), _answer(std::move(answer))
    {
        // Without a context there is no relay, and deliver() then does nothing.
        if (!context)
            return;
        _relay = new QObject;
        _relay->moveToThread(context->thread());
    }
    ~Delivery()
    {
        // Still set only if deliver() never ran. The relay belongs to another thread by now, so it
        // is deleted through that thread's event loop.
        if (_relay)
            _relay->deleteLater();
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    bool canceled() const { return state->canceled; }

    // Once, from any thread; later calls do nothing.
    void deliver(const QByteArray& bytes)
    {
        QObject* relay = std::exchange(_relay, nullptr);
        if (!relay)
            return;
        QMetaObject::invokeMethod(
            relay,
            [relay, context = _context, answer = std::move(_answer), state = state, bytes] {
                relay->deleteLater();
                // Checked on the context's own thread, so a cancel() made there before this point
                // reliably suppresses the answer, even when the bytes are already queued.
                if (context && !state->canceled)
                    answer(bytes);
            },
            Qt::QueuedConnection);
    }

    const State state = std::make_shared<ThumbnailFetch::State>();

private:
    QObject* _relay = nullptr;
    QPointer<QObject> _context;
    ThumbnailCache::Answer _answer;
};

using DeliveryPtr = std::shared_ptr<Delivery>;

bool decodes(const QByteArray& bytes)
{
    return !bytes.isEmpty() && !QImage::fromData(bytes).isNull();
}

// A kept file that cannot be answered with is removed, so that the next fetch downloads it again.
QByteArray readCached(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    QByteArray bytes;
    // An oversized or unreadable file leaves the bytes empty, which fails decodes() below and gets
    // the file removed. A file of exactly sizeCap bytes is still read.
    if (file.size() <= ThumbnailCache::sizeCap && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    file.close();
    if (decodes(bytes))
        return bytes;
    file.remove();
    return {};
}

bool store(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write never leaves half an image under the final name.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool isImage(const QNetworkReply& reply)
{
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString().trimmed();
    // A missing content type passes, since the caller still has to decode the bytes.
    return type.isEmpty() || type.startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
}

// Runs on the network thread.
void download(QNetworkAccessManager& manager, const QUrl& url, const QString& path, const DeliveryPtr& delivery,
              const ThumbnailCache::Options& options)
{
    if (delivery->canceled())
        return delivery->deliver({});
    const QByteArray cached = readCached(path);
    if (!cached.isEmpty())
        return delivery->deliver(cached);

    QNetworkRequest request(url);
    request.setTransferTimeout(options.timeoutMs);
    // Under this policy each redirect waits for redirectAllowed, so the handler below checks every
    // hop before it is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = manager.get(request);
    setDeadline(*reply, options.deadlineMs);
    const bool loopback = options.loopbackHttp;

    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, loopback](const QUrl& target) {
        if (isAllowedAddress(target, loopback))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, delivery](qint64 received, qint64 total) {
        // The total is -1 when the server sends no length, so the received count is checked as
        // well. Aborting makes the reply finish with an error, and the finished handler then
        // delivers the empty answer.
        if (received > ThumbnailCache::sizeCap || total > ThumbnailCache::sizeCap || delivery->canceled())
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, path, delivery] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200 || !isImage(*reply))
            return delivery->deliver({});
        // Reading one byte past the cap tells a body of exactly sizeCap bytes, which is accepted,
        // from a longer one, which is not.
        const QByteArray bytes = reply->read(ThumbnailCache::sizeCap + 1);
        if (bytes.size() > ThumbnailCache::sizeCap || !reply->atEnd() || !decodes(bytes))
            return delivery->deliver({});
        // A failed write still answers: the image is good, only the cache missed it.
        store(path, bytes);
        delivery->deliver(bytes);
    });
}

State start(const QUrl& url, const QString& path, QObject* context, ThumbnailCache::Answer answer)
{
    // Copied once, so the whole fetch works with the same options even if setOptions() is called
    // meanwhile.
    const ThumbnailCache::Options options = ThumbnailCache::options();
    auto delivery = std::make_shared<Delivery>(context, std::move(answer));
    // An empty path marks a refused id or a cache without a folder: the answer is empty and
    // nothing is requested.
    if (path.isEmpty()) {
        delivery->deliver({});
        return delivery->state;
    }
    // The address is checked only on a miss: a kept image is good whatever address it came from.
    const bool allowed = isAllowedAddress(url, options.loopbackHttp);
    const bool queued = NetworkThread::run([url, path, delivery, options, allowed](QNetworkAccessManager& manager) {
        if (!allowed)
            return delivery->deliver(readCached(path));
        download(manager, url, path, delivery, options);
    });
    if (!queued)
        delivery->deliver({});
    return delivery->state;
}
} // namespace

void ThumbnailFetch::cancel() const
{
    // A handle without a state has nothing to cancel. A running download notices the flag at its
    // next progress signal and aborts.
    if (_state)
        _state->canceled = true;
}

ThumbnailCache::Options ThumbnailCache::options()
{
    QMutexLocker lock(&optionsMutex);
    return currentOptions();
}

void ThumbnailCache::setOptions(const Options& options)
{
    QMutexLocker lock(&optionsMutex);
    currentOptions() = options;
}

ThumbnailCache::ThumbnailCache(QString folder) : _folder(std::move(folder)) {}

QString ThumbnailCache::path(const QString& id) const
{
    // The id becomes part of a file name, so one that fails the check gives an empty path, which
    // start() answers with empty bytes.
    if (!FileSystem::isSafeName(id) || _folder.isEmpty())
        return {};
    return _folder + QLatin1Char('/') + id + QStringLiteral(".jpg");
}

QString ThumbnailCache::videoAddress(const QString& videoId)
{
    return options().videoBase + videoId + QStringLiteral("/mqdefault.jpg");
}

ThumbnailFetch ThumbnailCache::fetch(const QString& url, const QString& id, QObject* context, Answer answer) const
{
    return ThumbnailFetch(start(QUrl(url, QUrl::StrictMode), path(id), context, std::move(answer)));
}

ThumbnailFetch ThumbnailCache::fetch(const QString& videoId, QObject* context, Answer answer) const
{
    // A malformed video id gets an empty path, so the address built from it below is never
    // requested.
    const QString kept = YouTube::isVideoId(videoId) ? path(videoId) : QString();
    return ThumbnailFetch(start(QUrl(videoAddress(videoId), QUrl::StrictMode), kept, context, std::move(answer)));
}

} // namespace Common
