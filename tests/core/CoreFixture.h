#pragma once

#include "core/AppDelegate.h"
#include "core/NotificationManager.h"
#include "support/TempProfile.h"

#include <data/Records.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One launch of the application in a fresh profile: the delegate with its registrations, torn
// down with the database closed. The start-up download is off unless a test turns it on.
struct Launch {
    Launch();
    ~Launch();

    TempProfile profile;
    std::unique_ptr<quenlark::AppDelegate> delegate;
};

// Settings of a signed-in user whose database holds one channel with `unwatched` new videos.
void makeSignedInUser(const QString& id, int unwatched);

// The YouTube API endpoint of the settings, as a local stand-in of Google is configured.
void setApiEndpoint(const QString& address);
// The base address of the video thumbnails, likewise.
void setVideoThumbnailEndpoint(const QString& address);

// Lines of the error log.
QStringList reportLines();

// Records what happens, in order, in one shared log.
class RecordingCenter : public quenlark::UserNotificationCenter {
public:
    explicit RecordingCenter(QStringList* log) : _log(log) {}
    void getNotificationSettings(std::function<void(const quenlark::NotificationSettings&)> completionHandler) override;
    void setBadgeCount(qint64 count) override;

private:
    QStringList* _log;
};
