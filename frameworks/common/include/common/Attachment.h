#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace Common {

// A file handed over with its contents, such as the image of a feedback message.
struct Attachment {
    QString id;   // a new UUID text
    QUrl url;     // the file's address
    QString name; // the file name, the last path component
    QString mime; // the MIME type, see mime()
    QByteArray data;

    // Reads the whole file; none when it cannot be read.
    static std::optional<Attachment> fromFile(const QUrl& url);
    // The same for a file of at most `maxSize` bytes: a larger one is measured, never read.
    static std::optional<Attachment> fromFile(const QUrl& url, qint64 maxSize);
};

// The MIME type of a local file, judged by its name and contents ("application/octet-stream"
// when nothing fits).
QString mime(const QUrl& url);
// The size of a local file as text for people, in the user's locale ("0 bytes" when missing).
QString fileSize(const QUrl& url);
QString fileSize(const QString& path);

} // namespace Common
