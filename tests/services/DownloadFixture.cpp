/*
 * Sets up a signed-in user against fake Google and YouTube services, drives download runs and
 * reads back what they stored. A test fills the fake YouTube with populate(), calls run(), then
 * compares uploads() with the row counts that scalar() reads from the database. The constructor
 * sets the user before it opens the database, and the destructor waits for a run still going
 * before the servers it talks to are destroyed.
 */
#include "DownloadFixture.h"

#include "core/DataConnection.h"
#include "core/Services.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"

#include <auth/TokenStore.h>
#include <common/Container.h>
#include <common/FileSystem.h>
#include <data/Database.h>
#include <data/Schema.h>
#include <data/sqlite/Connection.h>
#include <data/sqlite/Statement.h>
#include <services/ServiceHelper.h>

#include <QtTest>

using Helper = ::Services::ServiceHelper;

// Returns the first column of the first row, or -1 when the query gives no row, which a count of 0
// cannot be mistaken for.
qint64 scalar(const QByteArray& sql)
{
    auto connection = Data::Database::connection();
    auto statement = connection->prepare(sql);
    return statement.step() ? statement.integer(0) : -1;
}

// The spaces and the colon around the name make it match whole, so a longer name that merely
// contains it is not counted.
int reportedBy(const QString& function)
{
    int n = 0;
    for (const QString& line : reportLines())
        n += line.contains(QStringLiteral(" Quenlark/Services ") + function + QStringLiteral(": "));
    return n;
}

SignedInUser::SignedInUser()
{
    Helper::reset();
    google.start();
    google.configureAuth();
    youtube.mount(google.server());
    youtube.authorize = [this](const LoopbackServer::Request& request) { return google.isAuthorized(request); };
    youtube.configure();

    const QString id = google.grant.userId;
    // The profile's memory store is the one the sign-in object reads.
    Auth::TokenStore::shared()->write(id, google.issueRefreshToken(), [](const QString&) {});
    quenlark::isUserLoggedIn = true;
    quenlark::user = id;
    Common::FileSystem::setUser(id);
    QString reason;
    if (!quenlark::DataConnection::open(&reason))
        qFatal("database: %s", qPrintable(reason));
    schema().set();
    quenlark::NotificationManager::setCenter(std::make_unique<RecordingCenter>(&badge));
    quenlark::showDockBadge = true;
    resetTreeState();
}

SignedInUser::~SignedInUser()
{
    if (!waitEnd())
        qWarning("a run did not end");
    quenlark::Services::downloadInProgress = false;
    Helper::reset();
    resetTreeState();
}

void SignedInUser::resetTreeState()
{
    quenlark::selectedChannels = {};
    quenlark::selectedFolders = {};
}

quenlark::Services& SignedInUser::services()
{
    return Common::Container::resolve<quenlark::Services>();
}

Data::Schema& SignedInUser::schema()
{
    return Common::Container::resolve<Data::Schema>();
}

bool SignedInUser::waitEnd()
{
    return QTest::qWaitFor([] { return !services().isRunning(); }, downloadWaitMs);
}

// True means that the run started and ended, not that it succeeded: a run that stops on a quota
// error returns true as well.
bool SignedInUser::run(bool manual)
{
    Helper::reset();
    services().start(manual);
    if (!services().isRunning() || !waitEnd())
        return false;
    // The badge is set from the notification centre's answer, just after the run's end.
    QCoreApplication::processEvents();
    return true;
}

int SignedInUser::populate()
{
    // The sizes cycle through 2, 3 and 4, so 17, 17 and 16 channels hold 34 + 51 + 64 = 149
    // videos.
    for (int i = 0; i < 50; ++i)
        youtube.addChannel(2 + i % 3);
    youtube.channels[0].uploads[0].duration = QStringLiteral("PT1H2M3S");
    return uploads();
}

int SignedInUser::uploads() const
{
    int n = 0;
    for (const auto& c : youtube.channels)
        n += c.isSubscribed ? int(c.uploads.size()) : 0;
    return n;
}

int SignedInUser::storedVideos() const
{
    return int(scalar("SELECT count(*) FROM videos"));
}

int SignedInUser::storedChannels() const
{
    return int(scalar("SELECT count(*) FROM channels"));
}
