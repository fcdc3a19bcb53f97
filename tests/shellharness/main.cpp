// Shows the main window's root controller, signed in, over the tree tests' fixture database grown
// to a few hundred channels in nested categories: channel and video thumbnails from a loopback
// server, the whole tree's videos listed, and two tabs whose players load a local watch page
// under YouTube's real host name through the tests' CONNECT proxy.
//
//   shell_harness [--layout double|triple] [--dark] [--no-toolbar] [--no-footer] [--progress <n>]
//                 [--screenshot <file.png>]
//
// With --progress a download is shown at n percent. With --screenshot the window is grabbed into
// the file once the selected tab's page has loaded and the thumbnails have arrived, and the
// harness quits. Under a virtual X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/tests/mainwindow/shell_harness --screenshot shell.png

#include "TreeFixture.h"

#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/ProgressController.h"
#include "player/PlayerView.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabObj.h"
#include "player/TabView.h"
#include "player/WebView.h"
#include "player/YouTubeController.h"
#include "shared/Settings.h"
#include "support/ConnectProxy.h"
#include "support/HarnessOptions.h"
#include "support/LoopbackServer.h"
#include "toolkit/Appearance.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeHelperBase.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <common/ThumbnailCache.h>
#include <data/Repository.h>
#include <data/Schema.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

using namespace quenlark;
using namespace tree_test;

namespace {

// Categories of a music, news and learning library, two levels deep, each with channels; the
// channels' newest videos come after the fixture's, so they head the list.
void addLibrary(LoopbackServer& server)
{
    const QStringList areas = {"Concerts", "Cooking", "Technology", "Travel", "History", "Languages", "Fitness", "Art"};
    const QStringList kinds = {"Classics", "Weekly", "Workshop", "Stories", "Explained", "Live", "Basics", "Deep Dives"};
    const QStringList hosts = {"Anna Berg", "Studio North", "The Long Table", "Mika Sato", "Open Road", "Field Notes",
                               "Daniel Ortiz", "Quiet Hour", "Lena Fischer", "Bright Side"};
    const QStringList topics = {"A slow morning routine that actually works", "Ten things I wish I had known sooner",
                                "Building it from scratch, part 2", "The whole story in twelve minutes",
                                "Questions from the comments, answered", "What changed after one year",
                                "Trying the recipe everyone talks about", "A walk through the old town at dawn"};
    const QString& root = Common::Identifier::empty;
    QList<Data::Folder> folders;
    QList<Data::Channel> channels;
    QList<Data::Video> videos;
    Common::ThumbnailCache::Options options = Common::ThumbnailCache::options();
    options.videoBase = server.base() + QStringLiteral("/vi/");
    options.loopbackHttp = true;
    Common::ThumbnailCache::setOptions(options);
    int n = 0;
    for (int a = 0; a < areas.size(); ++a) {
        const QString area = QStringLiteral("f-area%1").arg(a);
        folders.append(Data::Folder{area, root, areas[a], false});
        for (int k = 0; k < 4; ++k) {
            const QString sub = QStringLiteral("f-area%1-%2").arg(a).arg(k);
            folders.append(Data::Folder{sub, area, areas[a] + QLatin1Char(' ') + kinds[(a + k) % kinds.size()], false});
            for (int c = 0; c < 10; ++c, ++n) {
                const QString id = QStringLiteral("c-lib%1").arg(n, 3, 10, QLatin1Char('0'));
                const QString title = hosts[(n * 7 + c) % hosts.size()] + QLatin1Char(' ') + kinds[(n + c) % kinds.size()];
                const QColor color = QColor::fromHsv((n * 37) % 360, 150, 200);
                server.route(QLatin1Char('/') + id + QStringLiteral(".png"),
                             LoopbackServer::Response::ok(thumbnailImage(color, title.left(1)), "image/png"));
                channels.append(Data::Channel{id, sub, title, server.base() + QLatin1Char('/') + id + QStringLiteral(".png"),
                                              QDateTime(QDate(2023, 1, 1), QTime(9, 0), Qt::UTC).addDays(n), false});
                for (int v = 0; v < n % 4; ++v) {
                    Data::Video video;
                    // Ids of the video site's shape: only those get thumbnails.
                    video.id = QStringLiteral("Lib%1v%2").arg(n, 4, 10, QLatin1Char('0')).arg(v, 3, 10, QLatin1Char('0'));
                    video.channelId = id;
                    video.title = topics[(n + v) % topics.size()];
                    video.duration = QStringLiteral("%1:%2").arg(4 + (n + v) % 40).arg((n * 13 + v) % 60, 2, 10, QLatin1Char('0'));
                    video.published = QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC).addSecs(3600 * (n * 3 + v));
                    video.watched = (n + v) % 5 == 0;
                    videos.append(video);
                    server.route(QStringLiteral("/vi/%1/mqdefault.jpg").arg(video.id),
                                 LoopbackServer::Response::ok(thumbnailImage(color.darker(110 + 20 * v)), "image/png"));
                }
            }
        }
    }
    auto& repository = Common::Container::resolve<Data::Repository>();
    repository.folders.insert(folders);
    repository.channels.insert(channels);
    repository.videos.insert(videos);
    Common::Container::resolve<Data::Schema>().set();
}

void serveWatchPage(LoopbackServer& server)
{
    QFile page(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../player/pages/harness.html"));
    if (!page.open(QIODevice::ReadOnly))
        qFatal("no page %s", qPrintable(page.fileName()));
    server.route(QStringLiteral("/watch"), LoopbackServer::Response::ok(page.readAll(), "text/html"));
}

} // namespace

int main(int argc, char** argv)
{
    HarnessOptions::prepareProcess(HarnessOptions::Engine::proxied);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark shell harness"));

    const QCommandLineOption layoutOption(QStringLiteral("layout"), QStringLiteral("double or triple."), QStringLiteral("layout"));
    const QCommandLineOption noToolbar(QStringLiteral("no-toolbar"), QStringLiteral("Hide the toolbar."));
    const QCommandLineOption noFooter(QStringLiteral("no-footer"), QStringLiteral("Hide the footer."));
    const QCommandLineOption progress(QStringLiteral("progress"), QStringLiteral("Show a download at <n> percent."),
                                      QStringLiteral("n"));
    HarnessOptions options({layoutOption, noToolbar, noFooter, progress});
    options.process(app);

    LoopbackServer server;
    serveWatchPage(server);
    ConnectProxy proxy(server.port());
    TreeProfile profile(server.base());
    // After the profile, which starts from the default thumbnail options.
    serveThumbnails(server);
    addLibrary(server);
    if (options.dark())
        AppearanceService::shared().setMode(AppearanceMode::dark);
    windowLayout = options.value(layoutOption) == QLatin1String("triple") ? WindowLayout::triple : WindowLayout::double_;
    showToolbar = !options.isSet(noToolbar);
    showFooter = !options.isSet(noFooter);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quenlark"));
    auto* main = new MainControllerBase;
    main->setParent(&window);
    auto* box = new QVBoxLayout(&window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(main->view());
    window.resize(1300, 800);
    window.show();

    TabBar* bar = main->youTubeController->tabView->tabBar;
    bar->addTab(new TabItem(TabObj{"AAAAAAAAAAA", ids::rock, "Rock at the lake: the whole evening"}), true);
    bar->addTab(new TabItem(TabObj{"BBBBBBBBBBB", ids::piano, "Piano evening"}), false);
    bool pageLoaded = false;
    if (PlayerView* player = main->youTubeController->tabView->currentPlayerView())
        QObject::connect(player->webView, &QWebEngineView::loadFinished, &app, [&](bool ok) { pageLoaded = ok; });
    if (options.isSet(progress)) {
        const int value = options.value(progress).toInt();
        const QString text = QStringLiteral("Downloading New Videos");
        main->progressController->setShown(showProgress && showFooter);
        main->progressController->progressBar->progressValue = value;
        main->progressController->progressBar->update();
        main->footerController->showProgress(text, value);
        main->headerController->showProgress(text, value);
    }

    // Some depth in the tree once it has appeared; in three columns a channel of a nested
    // category selected, so that the list has videos.
    QTimer::singleShot(400, &window, [main] {
        if (windowLayout == WindowLayout::triple) {
            main->nodeFolderController->selectParent(QStringLiteral("c-lib015"));
            return;
        }
        MixedNodeController* tree = main->nodeMixedController;
        for (const QString& id : {QStringLiteral("f-area0"), QStringLiteral("f-area0-1")})
            if (const QList<NodePtr> found = tree->helper()->findNodes({id}); !found.isEmpty())
                tree->outlineView->outlineView->expandItem(OutlineItem(found.first()));
    });

    QElapsedTimer clock;
    clock.start();
    // The engine draws the page a moment after its load has finished.
    options.grabWhen(&window, [&, clock] { return pageLoaded && clock.elapsed() > 1500; }, 1000, 30000);
    return app.exec();
}
