// Shows the video list of the player tests' fixture database: rows with thumbnails served by a
// loopback image host (one without a picture), a title cut after three lines, markup shown as
// text, watched and duration boxes, and the "Load new videos" banner slid in.
//
//   video_harness [--dark] [--screenshot <file.png>]
//
// With --screenshot the window is grabbed into the file once the visible rows' thumbnails have
// arrived and the banner has settled, and the harness quits.

#include "VideoFixture.h"

#include "player/UpdateBanner.h"
#include "player/VideoItem.h"
#include "shared/TreeState.h"
#include "support/HarnessOptions.h"
#include "toolkit/Appearance.h"
#include "toolkit/Layout.h"

#include <QApplication>
#include <QElapsedTimer>

using namespace quenlark;
using namespace player_test;
namespace ids = tree_test::ids;

int main(int argc, char** argv)
{
    TempProfile::isolateProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark video harness"));

    HarnessOptions parser;
    parser.process(app);

    VideoProfile profile;
    ThumbnailHost host;
    // One video the image host has no picture for.
    host.server.route(QStringLiteral("/vi/pianoScale1/mqdefault.jpg"), LoopbackServer::Response::error(404));
    if (parser.dark())
        AppearanceService::shared().setMode(AppearanceMode::dark);

    ShownList<> shown({340, 900});
    shown.window->setWindowTitle(QStringLiteral("Quenlark video harness"));
    VideoController& list = shown.list;
    selectedChannels = {ids::cook, ids::garden, ids::blue, ids::piano};
    list.reloadVideos();
    // A download brought three videos for the channels shown.
    list.newVideosFound({{ids::cook, 2}, {ids::garden, 1}, {ids::rock, 4}});

    QElapsedTimer clock;
    clock.start();
    parser.grabWhen(shown.window.get(), [&, clock] {
        const QList<VideoItem*> rows = shownItems(list);
        const bool pictures = !rows.isEmpty() && std::all_of(rows.cbegin(), rows.cend(), [](VideoItem* row) {
            return !row->thumbnailCacheTask.has_value();
        });
        const bool settled = !constraint(list.updateBanner, ConstraintKind::top)->isAnimating();
        return pictures && settled && clock.elapsed() > 500;
    });
    return QApplication::exec();
}
