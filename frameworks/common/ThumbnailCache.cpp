/*
 * Fetches thumbnails through a disk cache and answers with a future. Both fetch() overloads work
 * out an address and a file path and pass them to start(), which queues the work on the network
 * thread. There a cached file is tried first; otherwise download() requests the image, checks it,
 * stores it and answers. Each path has to finish the promise exactly once, with empty bytes
 * standing for failure. The options are shared by all caches and copied under a mutex.
 */
#include "common/ThumbnailCache.h"
#include "common/FileSystem.h"
#include "common/NetworkThread.h"
#include "common/YouTube.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QSaveFile>
#include <memory>

namespace Common {

namespace {
QMutex optionsMutex;
ThumbnailCache::Options& currentOptions()
{
    static ThumbnailCache::Options options;
    return options;
}

using Promise = std::shared_ptr<QPromise<QByteArray>>;

// An already finished future, for requests turned down before any work is queued.
QFuture<QByteArray> nothing()
{
    QPromise<QByteArray> promise;
    promise.start();
    promise.addResult(QByteArray());
    promise.finish();
    return promise.future();
}

void answer(const Promise& promise, const QByteArray& bytes)
{
    promise->addResult(bytes);
    promise->finish();
}

QByteArray readCached(const QString& path)
{
    QFile file(path);
    // A missing or empty file has size 0 and counts as a miss, as does one above the cap; 2097152
    // bytes is still accepted.
    if (file.size() <= 0 || file.size() > ThumbnailCache::sizeCap || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool store(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The bytes go to a temporary file that replaces the target only on commit(), so a short write
    // leaves an existing image untouched.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool isImage(const QNetworkReply& reply)
{
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString().trimmed();
    // A reply without a content type is let through; one that names a type must start with
    // "image/".
    return type.isEmpty() || type.startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
}

// Runs on the network thread.
void download(QNetworkAccessManager& manager, const QUrl& url, const QString& path, const Promise& promise,
              const ThumbnailCache::Options& options)
{
    // A cancelled fetch still finishes its promise, but skips the disk and the network.
    if (promise->isCanceled())
        return answer(promise, {});
    const QByteArray cached = readCached(path);
    if (!cached.isEmpty())
        return answer(promise, cached);

    QNetworkRequest request(url);
    request.setTransferTimeout(options.timeoutMs);
    // Under this policy a redirect waits for redirectAllowed(), so each hop passes the same
    // address check as the first request.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = manager.get(request);
    const bool loopback = options.loopbackHttp;

    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, loopback](const QUrl& target) {
        if (isAllowedAddress(target, loopback))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // The total is -1 while the length is unknown, so the received count enforces the cap then.
    // abort() leads to finished with an error, and the handler below gives the empty answer.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, promise](qint64 received, qint64 total) {
        if (received > ThumbnailCache::sizeCap || total > ThumbnailCache::sizeCap || promise->isCanceled())
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, path, promise] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200 || !isImage(*reply))
            return answer(promise, {});
        // Asking for one byte more than the cap exposes an oversized body without reading all of
        // it: 2097153 bytes read means refusal.
        const QByteArray bytes = reply->read(ThumbnailCache::sizeCap + 1);
        if (bytes.isEmpty() || bytes.size() > ThumbnailCache::sizeCap || !reply->atEnd())
            return answer(promise, {});
        // A failed write still answers: the image is good, only the cache missed it.
        store(path, bytes);
        answer(promise, bytes);
    });
}

QFuture<QByteArray> start(const QUrl& url, const QString& path)
{
    // One copy serves the whole fetch, so a setOptions() call meanwhile affects only later
    // fetches.
    const ThumbnailCache::Options options = ThumbnailCache::options();
    if (path.isEmpty())
        return nothing();
    // Shared because QPromise cannot be copied, while the queued task and several reply handlers
    // all need it.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    QFuture<QByteArray> future = promise->future();
    // The address is checked only on a miss: a kept image is good whatever address it came from.
    const bool allowed = isAllowedAddress(url, options.loopbackHttp);
    const bool queued = NetworkThread::run([url, path, promise, options, allowed](QNetworkAccessManager& manager) {
        // A refused address can still be answered from disk, but never leads to a request.
        if (!allowed)
            return answer(promise, readCached(path));
        download(manager, url, path, promise, options);
    });
    // The task will not run, so the promise is finished here; otherwise the caller would wait for
    // nothing.
    if (!queued)
        answer(promise, {});
    return future;
}
} // namespace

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
    // The id becomes part of a file name, so an unsafe one gets no path, and start() then answers
    // empty without queueing.
    if (!FileSystem::isSafeName(id) || _folder.isEmpty())
        return {};
    return _folder + QLatin1Char('/') + id + QStringLiteral(".jpg");
}

QString ThumbnailCache::videoAddress(const QString& videoId)
{
    // Joined as plain text: videoBase has to end with its own slash, and the id is not checked
    // here.
    return options().videoBase + videoId + QStringLiteral("/mqdefault.jpg");
}

QFuture<QByteArray> ThumbnailCache::fetch(const QString& url, const QString& id) const
{
    return start(QUrl(url, QUrl::StrictMode), path(id));
}

QFuture<QByteArray> ThumbnailCache::fetch(const QString& videoId) const
{
    // Checked before the id goes into an address; a bad one is answered at once, without looking
    // in the cache.
    if (!YouTube::isVideoId(videoId))
        return nothing();
    return start(QUrl(videoAddress(videoId), QUrl::StrictMode), path(videoId));
}

} // namespace Common
