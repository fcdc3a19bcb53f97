/*
 * Starts and tears down the application for the core tests, and prepares a user, endpoints and log
 * access for them. Much of this state is global to the process, so what one test leaves behind
 * would reach the next.
 */
#include "CoreFixture.h"

#include "shared/Settings.h"

#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/Report.h>
#include <common/Store.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <services/Settings.h>

#include <QFile>

// The profile is declared before the delegate, so it exists by the time the delegate is built.
Launch::Launch() : delegate(std::make_unique<quenlark::AppDelegate>())
{
    // Without a Google account behind it, a download at the main window's start only fails, at
    // a moment of its own.
    quenlark::autoStartupDownload = false;
}

// The delegate goes first, while database and profile still exist; the profile goes after this
// body. Notification centre and badge count are static and would otherwise carry over into the
// next launch.
Launch::~Launch()
{
    delegate.reset();
    Data::Database::close();
    quenlark::NotificationManager::setCenter(nullptr);
    quenlark::NotificationManager::badgeCount = 0;
}

void makeSignedInUser(const QString& id, int unwatched)
{
    quenlark::isUserLoggedIn = true;
    quenlark::user = id;
    const QString previous = Common::FileSystem::user();
    // Must precede the open, since the database path is asked for after the user is set. The
    // previous user returns at the end, with the database closed.
    Common::FileSystem::setUser(id);
    Data::Database::open(Common::FileSystem::database());
    Data::Database::createTables();
    Data::Database::createIndexes();
    Data::Repository repository;
    Data::Channel channel;
    channel.id = QStringLiteral("UCone");
    channel.parent = Common::Identifier::empty;
    channel.title = QStringLiteral("One");
    repository.channels.insert({channel});
    QList<Data::Video> videos;
    // With 2 this makes v0 and v1; with 0 the channel stays empty.
    for (int i = 0; i < unwatched; ++i) {
        Data::Video video;
        video.id = QStringLiteral("v%1").arg(i);
        video.channelId = channel.id;
        video.title = QStringLiteral("Video %1").arg(i);
        video.duration = QStringLiteral("1:00");
        video.published = QDateTime::currentDateTimeUtc();
        videos.append(video);
    }
    repository.videos.insert(videos);
    Data::Database::close();
    Common::FileSystem::setUser(previous);
}

void setApiEndpoint(const QString& address)
{
    Common::Store::setValue(Services::Settings::apiEndpoint, address);
}

void setVideoThumbnailEndpoint(const QString& address)
{
    Common::Store::setValue(Services::Settings::videoThumbnailEndpoint, address);
}

QStringList reportLines()
{
    QFile log(Common::reportLogPath());
    // A log that cannot be opened counts as no lines.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void RecordingCenter::getNotificationSettings(std::function<void(const quenlark::NotificationSettings&)> completionHandler)
{
    _log->append(QStringLiteral("badge settings"));
    // Answers before returning, so whatever the handler logs follows "badge settings".
    completionHandler(quenlark::NotificationSettings{quenlark::NotificationSetting::enabled});
}

void RecordingCenter::setBadgeCount(qint64 count)
{
    _log->append(QStringLiteral("badge %1").arg(count));
}
