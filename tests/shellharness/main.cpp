// Shows the main window's root controller over the tree tests' fixture database, with channel
// thumbnails from a loopback server, a channel's videos listed and two tabs in the player.
//
//   shell_harness [--layout double|triple] [--dark] [--no-toolbar] [--no-footer] [--progress <n>]
//                 [--screenshot <file.png>]
//
// With --progress a download is shown at n percent. With --screenshot the window is grabbed into
// the file once the thumbnails have arrived, and the harness quits.

#include "TreeFixture.h"

#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/ProgressController.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabObj.h"
#include "player/TabView.h"
#include "player/VideoController.h"
#include "player/YouTubeController.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "support/LoopbackServer.h"
#include "toolkit/Appearance.h"
#include "toolkit/NSLabel.h"
#include "toolkit/ProgressBar.h"


#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QVBoxLayout>

using namespace quenlark;
using namespace tree_test;

int main(int argc, char** argv)
{
    TempProfile::isolateProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark shell harness"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Grab the window into <file> and quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("Use the dark appearance."));
    const QCommandLineOption layoutOption(QStringLiteral("layout"), QStringLiteral("double or triple."), QStringLiteral("layout"));
    const QCommandLineOption noToolbar(QStringLiteral("no-toolbar"), QStringLiteral("Hide the toolbar."));
    const QCommandLineOption noFooter(QStringLiteral("no-footer"), QStringLiteral("Hide the footer."));
    const QCommandLineOption progress(QStringLiteral("progress"), QStringLiteral("Show a download at <n> percent."),
                                      QStringLiteral("n"));
    parser.addOptions({screenshot, dark, layoutOption, noToolbar, noFooter, progress});
    parser.process(app);

    LoopbackServer server;
    serveThumbnails(server);
    TreeProfile profile(server.base());
    if (parser.isSet(dark))
        AppearanceService::shared().setMode(AppearanceMode::dark);
    windowLayout = parser.value(layoutOption) == QLatin1String("triple") ? WindowLayout::triple : WindowLayout::double_;
    showToolbar = !parser.isSet(noToolbar);
    showFooter = !parser.isSet(noFooter);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quenlark"));
    auto* main = new MainControllerBase;
    main->setParent(&window);
    auto* box = new QVBoxLayout(&window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(main->view());
    window.resize(1300, 800);
    window.show();

    QTimer::singleShot(300, &window, [&] {
        selectedChannels = {ids::rock, ids::piano, ids::blue};
        main->videoController->reloadVideos();
        TabBar* bar = main->youTubeController->tabView->tabBar;
        bar->addTab(new TabItem(TabObj{"test1", ids::rock, "Rock at the lake"}), true);
        bar->addTab(new TabItem(TabObj{"test2", ids::piano, "Piano evening"}), false);
        if (parser.isSet(progress)) {
            const int value = parser.value(progress).toInt();
            const QString text = QStringLiteral("Downloading New Videos");
            main->progressController->setShown(showProgress && showFooter);
            main->progressController->progressBar->progressValue = value;
            main->progressController->progressBar->update();
            main->footerController->showProgress(text, value);
            main->headerController->showProgress(text, value);
        }
    });
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        QTimer::singleShot(1500, &window, [&window, file] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}
