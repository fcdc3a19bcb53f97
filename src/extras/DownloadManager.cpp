/*
 * Runs one transfer at a time. start() checks the address and folder, opens the file and issues
 * the request; every chunk then goes into both the file and the running hash. finished() judges
 * the reply, takes the remaining bytes, compares the digest and commits. Failures go through
 * fail(), which drops the reply and the file through cancel() before it tells the listener.
 */
#include "extras/DownloadManager.h"

#include <common/NetworkThread.h>

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>

namespace quenlark {

DownloadManager::DownloadManager(QObject* parent) : QObject(parent) {}

DownloadManager::~DownloadManager()
{
    cancel();
}

QString DownloadManager::sanitizedName(const QUrl& address)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    static const QRegularExpression leading(QStringLiteral("^[.-]+"));
    // The cut comes before the replacement, which swaps one character for one, so the name stays
    // within 120. A decoded "..my file.zip" becomes "..my_file.zip" and then "my_file.zip".
    QString name = address.fileName().left(120);
    name.replace(unsafe, QStringLiteral("_"));
    name.remove(leading);
    return name.isEmpty() ? QStringLiteral("Quenlark-update") : name;
}

QString DownloadManager::uniquePath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QFileInfo info(name);
    // The complete suffix starts at the first dot, so a taken "app.tar.gz" is tried next as
    // "app-1.tar.gz".
    const QString suffix = info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix();
    QString candidate = name;
    for (int n = 1; QFileInfo::exists(dir.filePath(candidate)); ++n)
        candidate = info.baseName() + QLatin1Char('-') + QString::number(n) + suffix;
    return dir.filePath(candidate);
}

void DownloadManager::start(const QUrl& address, const QString& folder, const QString& sha256)
{
    cancel();
    if (!Common::isAllowedAddress(address, false)) {
        fail(QStringLiteral("The download address is not an https address."));
        return;
    }
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        fail(QStringLiteral("There is no Downloads folder to save the update in."));
        return;
    }
    _file = std::make_unique<QSaveFile>(uniquePath(folder, sanitizedName(address)));
    if (!_file->open(QIODevice::WriteOnly)) {
        fail(_file->errorString());
        return;
    }
    // Bytes of an earlier transfer would otherwise count towards this digest.
    _hash.reset();
    _expected = sha256;
    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    _reply = _manager.get(request);
    connect(_reply, &QIODevice::readyRead, this, [this] {
        const QByteArray data = _reply->readAll();
        _hash.addData(data);
        if (_file->write(data) != data.size())
            fail(_file->errorString());
    });
    connect(_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // 250 of 1000 bytes gives 0.25; without a known length Qt passes a total of -1, which
        // gives -1.
        if (onProgress)
            onProgress(total > 0 ? float(received) / float(total) : -1.0f);
    });
    connect(_reply, &QNetworkReply::finished, this, &DownloadManager::finished);
}

void DownloadManager::cancel()
{
    if (QNetworkReply* reply = _reply.data()) {
        _reply = nullptr;
        // abort() emits finished() at once, so the reply is cleared and disconnected first.
        // deleteLater() is needed because this may run inside one of the reply's own signals.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (_file) {
        _file->cancelWriting();
        _file.reset();
    }
}

void DownloadManager::fail(const QString& error)
{
    cancel();
    if (onComplete)
        onComplete(std::nullopt, error);
}

void DownloadManager::finished()
{
    QNetworkReply* reply = _reply.data();
    if (!reply || !_file)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before error(), since a 404 sets both and this text names the status. Other 2xx
    // answers are refused too.
    if (status.isValid() && status.toInt() != 200) {
        QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().left(100);
        fail(QStringLiteral("HTTP Error %1: %2").arg(status.toInt()).arg(reason.isEmpty() ? QStringLiteral("Error") : reason));
        return;
    }
    if (reply->error() != QNetworkReply::NoError || !status.isValid()) {
        fail(reply->errorString());
        return;
    }
    // Bytes that no readyRead has delivered yet; without them the file and the digest would be
    // short.
    const QByteArray rest = reply->readAll();
    _hash.addData(rest);
    if (_file->write(rest) != rest.size()) {
        fail(_file->errorString());
        return;
    }
    if (!_expected.isEmpty() && QString::fromLatin1(_hash.result().toHex()) != _expected) {
        fail(QStringLiteral("The downloaded file does not match the published checksum."));
        return;
    }
    const QString path = _file->fileName();
    if (!_file->commit()) {
        fail(_file->errorString());
        return;
    }
    // Both members are cleared before the callback, so a listener sees isRunning() as false and
    // can start again.
    _file.reset();
    _reply = nullptr;
    reply->deleteLater();
    if (onComplete)
        onComplete(path, std::nullopt);
}

} // namespace quenlark
