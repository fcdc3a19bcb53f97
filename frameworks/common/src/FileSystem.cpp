/*
 * Builds each path from the platform's shared data or cache location, and the per-user ones also
 * from the current user name, which a mutex guards. The name is checked before it is stored
 * because it becomes a folder name in those paths. For the user "anna", the database is
 * users/anna/database.sqlite under the application folder.
 */
#include "common/FileSystem.h"
#include "common/Exception.h"

#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

namespace Common {

namespace {
QMutex userMutex;
// In effect until setUser() first succeeds.
QString currentUser = QStringLiteral("default");
} // namespace

bool FileSystem::isSafeName(const QString& name)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return safe.match(name).hasMatch();
}

QString FileSystem::user()
{
    QMutexLocker lock(&userMutex);
    return currentUser;
}

void FileSystem::setUser(const QString& name)
{
    // A refused name throws before the assignment, so the previous user stays current.
    if (!isSafeName(name))
        throw Exception(QStringLiteral("unsafe user folder name \"%1\"").arg(name.left(64)),
                        QStringLiteral("Common/FileSystem"), QStringLiteral("user"));
    QMutexLocker lock(&userMutex);
    currentUser = name;
}

QString FileSystem::applicationFolder()
{
    // The generic location does not include the organisation or application name set in Qt.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quenlark");
}

QString FileSystem::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Quenlark");
}

QString FileSystem::userFolder()
{
    return applicationFolder() + QStringLiteral("/users/") + user();
}

QString FileSystem::database()
{
    return userFolder() + QStringLiteral("/database.sqlite");
}

QString FileSystem::tabs()
{
    return userFolder() + QStringLiteral("/tabs.json");
}

QString FileSystem::videoThumbnails()
{
    return cacheFolder() + QStringLiteral("/users/") + user() + QStringLiteral("/videos");
}

QString FileSystem::channelThumbnails()
{
    return cacheFolder() + QStringLiteral("/users/") + user() + QStringLiteral("/channels");
}

} // namespace Common
