#pragma once

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;
class QSaveFile;

namespace quenlark {

// Downloads one release file into a folder. The file is written under a temporary name and
// takes its own name only once the transfer has ended well: a 200 answer, and the SHA-256 the
// version document published when it published one. Nothing is opened or run. Main thread.
class DownloadManager : public QObject {
    Q_OBJECT
public:
    // The share transferred, 0 to 1; negative while the total is unknown.
    std::function<void(float share)> onProgress;
    // Exactly one of the two: the saved file's path, or why there is none.
    std::function<void(const std::optional<QString>& file, const std::optional<QString>& error)> onComplete;

    static constexpr int timeoutMs = 60000;

    explicit DownloadManager(QObject* parent = nullptr);
    ~DownloadManager() override;

    // `sha256` is lower-case hex, or empty for no check. Only https addresses are fetched.
    void start(const QUrl& address, const QString& folder, const QString& sha256 = {});
    // Stops the transfer and removes what was written; onComplete is not called.
    void cancel();
    bool isRunning() const { return !_reply.isNull(); }

    // The address's file name with every character outside [A-Za-z0-9._-] replaced and no
    // leading dot or dash; "Quenlark-update" when nothing is left.
    static QString sanitizedName(const QUrl& address);
    // The name, or the name with "-1", "-2", ... before its extension, that no file in the
    // folder has yet.
    static QString uniquePath(const QString& folder, const QString& name);

private:
    void finished();
    void fail(const QString& error);

    QNetworkAccessManager _manager;
    QPointer<QNetworkReply> _reply;
    std::unique_ptr<QSaveFile> _file;
    QCryptographicHash _hash{QCryptographicHash::Sha256};
    QString _expected;
};

} // namespace quenlark
