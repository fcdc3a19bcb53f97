// The commands of the signed-in main window over the generated database (2,000 channels,
// 500,000 videos), the window shown through the window registry as at launch:
//   mark_video_ms  marking one video watched from its row, until the database, the tree's
//                  counters, the footer, the tree rows on screen and the badge agree
// The figure is the median of its rounds; each round sets the video back to unwatched, untimed.

#include "BenchHome.h"
#include "DataGenerator.h"
#include "Figures.h"

#include "core/Authentication.h"
#include "core/LifeCycle.h"
#include "core/NotificationManager.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "core/Storyboards.h"
#include "core/Windows.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/MainController.h"
#include "player/VideoController.h"
#include "player/VideoItem.h"
#include "shared/Settings.h"
#include "toolkit/Dialogs.h"
#include "toolkit/NSLabel.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeItem.h"

#include <common/Container.h>
#include <common/Views.h>
#include <data/Data.h>

#include <QApplication>
#include <cstdio>
#include <vector>

using namespace quenlark;

namespace {

MainController* showMainWindow()
{
    registerStoryboards();
    Common::Container::registerType<Authentication>();
    Common::Container::registerType<ServiceTimer>();
    Common::Container::registerType<LifeCycle>();
    Common::Container::registerType<Services>();
    Common::Container::registerType<Windows>();
    Common::Container::registerType<Dialogs>();
    // Nothing goes to the network, and the figure is the marking's alone.
    autoStartupDownload = false;
    showDockBadge = true;
    Common::Container::resolve<Windows>().showMain();
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return Common::Views::resolve<MainController>();
}

// The first row on screen whose video is unwatched.
VideoItem* unwatchedRow(VideoController& list)
{
    for (VideoItem* item : list.visibleItems())
        if (item->video && !item->video->watched)
            return item;
    return nullptr;
}

// The count the tree's row of the node shows, or "" without a row on screen.
QString treeCount(MixedNodeController& tree, const QString& id)
{
    QString shown;
    tree.outlineView->outlineView->enumerateAvailableRowViews([&](TableRowView* rowView, int) {
        if (auto* item = qobject_cast<NodeItem*>(rowView->viewAtColumn(0)); item && item->id == id)
            shown = item->countLabel->text();
    });
    return shown;
}

bool stored(const QString& id)
{
    const QList<Data::Video> videos = Common::Container::resolve<Data::Repository>().videos.getIds({id}, 2, 0);
    return !videos.isEmpty() && videos.first().watched;
}

} // namespace

int main(int argc, char** argv)
{
    GeneratedUserApp bench(argc, argv);
    const GeneratedData& data = bench.data;
    MainController* main = showMainWindow();
    if (!main) {
        fprintf(stderr, "bench_commands: the main window did not show\n");
        return 1;
    }
    VideoController& list = *main->videoController;
    Data::Schema& schema = Common::Container::resolve<Data::Schema>();
    FooterController& footer = *main->footerController;

    // A channel with unwatched videos, listed.
    QString channel;
    for (const QString& id : data.channels)
        if (schema.videoCount(id) > 0) {
            channel = id;
            break;
        }
    main->nodeMixedController->reveal(channel);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    VideoItem* row = unwatchedRow(list);
    if (!row) {
        fprintf(stderr, "bench_commands: no unwatched row on screen\n");
        return 1;
    }
    const QString video = row->video->id;

    std::vector<double> values;
    for (int round = 0; round < 21; ++round) {
        const int channelCount = schema.videoCount(channel);
        const int footerCount = footer.videoCount;
        const qint64 badge = NotificationManager::badgeCount;
        values.push_back(milliseconds([&] {
            list.setWatched(row);
            QCoreApplication::processEvents();
        }));
        if (!stored(video) || schema.videoCount(channel) != channelCount - 1 || footer.videoCount != footerCount - 1
            || treeCount(*main->nodeMixedController, channel) != QString::number(channelCount - 1)
            || (badge > 0 && NotificationManager::badgeCount != badge - 1)) {
            fprintf(stderr, "bench_commands: the marking did not reach every place\n");
            return 1;
        }
        list.setUnwatched(row);
        QCoreApplication::processEvents();
    }
    figure(QStringLiteral("mark_video_ms"), median(values), QStringLiteral("ms"));
    Data::Database::close();
    return 0;
}
