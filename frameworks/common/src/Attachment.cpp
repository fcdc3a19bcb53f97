/*
 * Loads a local file into memory as an attachment with a fresh id, its name and its MIME type, and
 * formats file sizes for display. Loading gives no attachment when the address is not local, the
 * path is not a regular file, the file is over the limit or reading fails.
 */
#include "common/Attachment.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QUuid>

namespace Common {

std::optional<Attachment> Attachment::fromFile(const QUrl& url)
{
    // A negative limit turns off both size checks.
    return fromFile(url, -1);
}

std::optional<Attachment> Attachment::fromFile(const QUrl& url, qint64 maxSize)
{
    if (!url.isLocalFile())
        return std::nullopt;
    QFile file(url.toLocalFile());
    const QFileInfo info(file);
    if (!info.isFile() || (maxSize >= 0 && info.size() > maxSize) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Attachment attachment;
    attachment.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    attachment.url = url;
    attachment.name = url.fileName();
    attachment.mime = Common::mime(url);
    // A file that grew since it was measured is still cut off at the limit.
    attachment.data = maxSize >= 0 ? file.read(maxSize + 1) : file.readAll();
    // With a limit of 10, at most 11 bytes are read: 11 means too long, 10 passes.
    if (file.error() != QFile::NoError || (maxSize >= 0 && attachment.data.size() > maxSize))
        return std::nullopt;
    return attachment;
}

QString mime(const QUrl& url)
{
    if (!url.isLocalFile())
        return QStringLiteral("application/octet-stream");
    return QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
}

QString fileSize(const QString& path)
{
    const QFileInfo info(path);
    // A folder or a missing path counts as zero bytes.
    return QLocale().formattedDataSize(info.isFile() ? info.size() : 0);
}

QString fileSize(const QUrl& url)
{
    return fileSize(url.toLocalFile());
}

} // namespace Common
