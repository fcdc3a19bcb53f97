// Shows the mixed subscription tree, read-only, from the tree tests' fixture database: unwatched
// counts, thumbnails served by a loopback server, activity dots and a live search field. With
// --layout the application's own controllers are shown instead, editable: the mixed tree
// (double) or the category outline beside the channel list (triple).
//
//   tree_harness [--layout double|triple] [--search <text>] [--dark] [--screenshot <file.png>]
//
// With --screenshot the window is grabbed into the file once the thumbnails have arrived, and the
// harness quits.

#include "EditingFixture.h"
#include "ReadOnlyTree.h"
#include "TreeFixture.h"

#include "core/ChannelActivity.h"
#include "shared/Settings.h"
#include "support/HarnessOptions.h"
#include "support/LoopbackServer.h"
#include "toolkit/Appearance.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/SearchView.h"

#include <common/Container.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace quenlark;
using namespace tree_test;

int main(int argc, char** argv)
{
    TempProfile::isolateProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark tree harness"));

    const QCommandLineOption search(QStringLiteral("search"), QStringLiteral("Type <text> into the search field."),
                                    QStringLiteral("text"));
    const QCommandLineOption layoutOption(QStringLiteral("layout"),
                                          QStringLiteral("Show the controllers of the <layout>: double or triple."),
                                          QStringLiteral("layout"));
    HarnessOptions parser({search, layoutOption});
    parser.process(app);

    LoopbackServer server;
    TreeProfile profile(server.base());
    // After the profile, which starts from the default thumbnail options.
    serveThumbnails(server);
    if (parser.dark())
        AppearanceService::shared().setMode(AppearanceMode::dark);
    showChannelActivity = true;
    auto& activity = Common::Container::resolve<ChannelActivity>();
    activity.active = {{ids::blue, true}, {ids::piano, true}, {ids::daily, true}, {ids::garden, true}, {ids::rock, false}};
    activity.isReady = true;

    std::unique_ptr<QWidget> readOnlyWindow;
    std::unique_ptr<ReadOnlyTree> readOnly;
    std::unique_ptr<Layout> editable;
    QWidget* window = nullptr;
    NodeControllerBase* tree = nullptr;
    NodeHelperBase* helper = nullptr;
    if (parser.isSet(layoutOption)) {
        const bool triple = parser.value(layoutOption) == QLatin1String("triple");
        editable = std::make_unique<Layout>(triple ? WindowLayout::triple : WindowLayout::double_,
                                            QSize(triple ? 600 : 320, 520));
        window = editable->window.get();
        tree = triple ? static_cast<NodeControllerBase*>(editable->folders.get()) : editable->mixed.get();
        helper = triple ? editable->folders->helper() : editable->mixed->helper();
    } else {
        readOnlyWindow = std::make_unique<QWidget>();
        window = readOnlyWindow.get();
        window->resize(320, 520);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        readOnly = std::make_unique<ReadOnlyTree>();
        layout->addWidget(readOnly->view());
        window->show();
        tree = readOnly.get();
        helper = readOnly->nodeHelper.get();
    }
    window->setWindowTitle(QStringLiteral("Quenlark tree harness"));

    // Show some depth: Music with Jazz open, and News.
    QTimer::singleShot(50, tree, [&] {
        PlainOutlineView* outline = tree->outlineView->outlineView;
        for (const QString& id : {ids::music, ids::jazz, ids::news})
            if (const QList<NodePtr> found = helper->findNodes({id}); !found.isEmpty())
                outline->expandItem(OutlineItem(found.first()));
        if (parser.isSet(search))
            tree->searchView->textView->setFocus();
        for (const QChar c : parser.value(search)) {
            tree->searchView->textView->insert(QString(c));
            emit tree->searchView->textView->textEdited(tree->searchView->textView->text());
        }
    });

    QElapsedTimer clock;
    clock.start();
    // Settled: every visible channel's image asked for and answered, the search done.
    parser.grabWhen(window, [&, clock] {
        const bool searched = !parser.isSet(search) || (readOnly ? readOnly->searchesShown > 0 : clock.elapsed() > 2000);
        return searched && server.count() >= (readOnly ? 6 : 2) && clock.elapsed() > 1200;
    }, 300);
    return QApplication::exec();
}
