// Shows the archive window over the tree tests' fixture database with a few more archived
// channels, most of them with a stored thumbnail.
//
//   archive_harness [--dark] [--screenshot <file.png>]
//
// With --screenshot the window is grabbed into the file once it is shown, and the harness quits.

#include "TreeFixture.h"

#include "edits/ArchiveWindow.h"
#include "support/HarnessOptions.h"
#include "toolkit/Appearance.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <data/Repository.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

using namespace quenlark;
using namespace tree_test;

int main(int argc, char** argv)
{
    HarnessOptions::prepareProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark archive harness"));

    HarnessOptions options;
    options.process(app);

    TreeProfile profile;
    if (options.dark())
        AppearanceService::shared().setMode(AppearanceMode::dark);
    auto& repository = Common::Container::resolve<Data::Repository>();
    repository.channels.remove({ids::rock, ids::daily, ids::garden, ids::space}, true);
    // Every archived channel but one gets its thumbnail.
    const QString folder = Common::FileSystem::channelThumbnails();
    QDir().mkpath(folder);
    for (const FixtureChannel& f : fixtureChannels()) {
        if (f.channel.id == ids::space)
            continue;
        QFile image(folder + QLatin1Char('/') + f.channel.id + QStringLiteral(".jpg"));
        if (image.open(QIODevice::WriteOnly))
            image.write(thumbnailImage(f.color, f.channel.title.left(1)));
    }

    ArchiveWindow::registerStoryboard();
    const auto controller = WindowFactory::instantiate(QStringLiteral("ArchiveWindow"), QStringLiteral("ArchiveWindow"));
    Window* window = controller->window();
    window->show();

    options.grabAfter(window, 800);
    return app.exec();
}
