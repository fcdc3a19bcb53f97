#pragma once

#include "core/CoreFixture.h"
#include "support/FakeGoogle.h"
#include "support/FakeYouTube.h"

#include <data/Repository.h>

#include <QString>
#include <QStringList>

namespace quenlark {
class Services;
}
namespace Data {
class Schema;
}

constexpr int downloadWaitMs = 30000;

// A number read from the open database.
qint64 scalar(const QByteArray& sql);
// Lines of the error log reported under "Quenlark/Services" and `function`.
int reportedBy(const QString& function);

// A signed-in user with an open, empty database, Google and YouTube on one loopback server and
// a recording Dock badge; no window or controller is registered.
struct SignedInUser {
    Launch launch;
    FakeGoogle google;
    FakeYouTube youtube;
    QStringList badge;
    Data::Repository repository;

    SignedInUser();
    ~SignedInUser();

    static void resetTreeState();
    static quenlark::Services& services();
    static Data::Schema& schema();
    static bool waitEnd();

    // A run to its end.
    bool run(bool manual = true);
    // 50 channels of 2 to 4 videos, one of them an hour long.
    int populate();
    // The uploads of the subscribed channels.
    int uploads() const;
    int storedVideos() const;
    int storedChannels() const;
};
