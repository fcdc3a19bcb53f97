#pragma once

#include <data/Records.h>

#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace Services {

// What every service needs to reach YouTube. The endpoints are read from the settings when the
// configuration is made.
struct ServiceConfig {
    explicit ServiceConfig(QString token);

    QString token;
    // Called once at most per run, on the network thread, when YouTube answers 401: a future of a
    // fresh access token, which fails (or the call throws) when none can be had. Nothing waits
    // for it, so it may be fulfilled by the main thread. Without it a 401 ends the run.
    std::function<QFuture<QString>()> refreshToken;
    QUrl apiEndpoint;
    QUrl feedEndpoint;
};

// One subscription run: the access token and every stored channel, archived ones included.
struct SubscriptionConfig : ServiceConfig {
    SubscriptionConfig(QString token, QList<Data::Channel> channels);

    QList<Data::Channel> channels;
    // When the run was configured (seconds since 1970, UTC); handed back to
    // ServiceHelper::updateServiceInfo once the result is stored.
    qint64 serviceInfo = 0;
};

// One video run: the stored videos (every id, or a look-up), the active channels, and the
// duration filter (videos shorter than `durationFilterSeconds` are left out while
// `durationFilter` is on).
struct VideoConfig : ServiceConfig {
    VideoConfig(QString token, QSet<QString> videoIds, QStringList channelIds, bool durationFilter,
                int durationFilterSeconds);

    QSet<QString> videoIds;
    QStringList channelIds;
    bool durationFilter = false;
    int durationFilterSeconds = 0;
    // Which of some ids are stored: when set, the run asks it about the ids of each feed or
    // playlist page it reads, in addition to `videoIds`, so that it need not be handed every
    // stored id. Called on the network thread; a throw ends the run.
    std::function<QSet<QString>(const QStringList& ids)> storedVideos;
    // What the runs remember between them (ids left out by the filter, live streams not yet
    // over, channels read before): the current user's file when the configuration is made.
    QString stateFile;
};

} // namespace Services
