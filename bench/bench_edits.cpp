// The edits over the generated database (2,000 channels in 100 categories, 500,000 videos), in the
// two-column window with its tree, video list and footer, each from its command until the
// counters and the rows on screen are up to date:
//   mark_category_ms  marking the big category's 50,000 videos, all unwatched, watched
//   mark_all_ms       marking every unwatched video (150,000) watched
//   mark_undo_ms      undoing that
// Each figure is the median of its rounds; a round leaves the database as it found it. Another
// edit adds its set-up to Screen and its entry to the list in main().

#include "BenchHome.h"
#include "DataGenerator.h"
#include "Figures.h"

#include "edits/MarkAction.h"
#include "mainwindow/FooterController.h"
#include "player/VideoController.h"
#include "shared/Changes.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "toolkit/lists/IndexSet.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/MixedNodeController.h"
#include "tree/Node.h"

#include <common/Container.h>
#include <data/Data.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QThreadPool>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using namespace quenlark;

namespace {

// The tree, the video list and the footer of the two-column layout, shown.
struct Screen {
    explicit Screen(const GeneratedData& data) : data(data)
    {
        windowLayout = WindowLayout::double_;
        auto* box = new QHBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(tree.view());
        box->addWidget(list.view());
        box->addWidget(footer.view());
        window.resize(1300, 800);
        window.show();
        while (!tree.isLoaded)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
    }
    ~Screen()
    {
        for (QWidget* view : {tree.view(), list.view(), footer.view()})
            view->setParent(nullptr);
    }

    PlainOutlineView* outline() { return tree.outlineView->outlineView; }
    MarkAction& mark() { return *tree.markAction; }
    Changes& changes() { return Common::Container::resolve<Changes>(); }

    // Selects the category's row, which lists its videos.
    void selectCategory(const QString& id)
    {
        for (int row = 0; row < outline()->numberOfRows(); ++row)
            if (const NodePtr node = nodeOf(outline()->itemAtRow(row)); node && node->id == id)
                outline()->selectRowIndexes(IndexSet(row), false);
        QCoreApplication::processEvents();
    }

    // Undoes the last edit through the tree, as the undo command does.
    void undo()
    {
        tree.undoLastChange();
        QCoreApplication::processEvents();
    }

    const GeneratedData& data;
    QWidget window;
    MixedNodeController tree;
    VideoController list;
    FooterController footer;
};

struct Measure {
    QString name;
    // One timed round; `rounds` of them give the median.
    std::function<double(Screen&)> round;
};

// The log of the previous write is folded back into the file on a pool thread after its
// commit; a command is timed once that is done, as it would be between a user's commands.
double timed(const std::function<void()>& command)
{
    QThreadPool::globalInstance()->waitForDone();
    return milliseconds([&] {
        command();
        QCoreApplication::processEvents();
    });
}

// Marks every video, timing that or its undo; the undo brings the 150,000 back either way.
double markAll(Screen& screen, bool timeUndo)
{
    const double mark = timed([&] { screen.mark().markAll(); });
    const double undo = timed([&] { screen.undo(); });
    screen.changes().redos.clear();
    return timeUndo ? undo : mark;
}

double markCategory(Screen& screen)
{
    Data::Repository& repository = Common::Container::resolve<Data::Repository>();
    Data::Schema& schema = Common::Container::resolve<Data::Schema>();
    const QStringList channels = schema.descendants(screen.data.bigCategory, Data::SchemaFilter::channels);
    const QSet<QString> watched = [&] {
        const QSet<QString> all(repository.videos.identifiers(channels, Data::VideoFilter::all));
        return all - repository.videos.identifiers(channels, Data::VideoFilter::unwatched);
    }();
    // The whole category unwatched, as the figure asks; set back to the generated state after.
    repository.videos.setWatchedChannels(false, channels);
    schema.set();
    screen.selectCategory(screen.data.bigCategory);
    const double ms = timed([&] { screen.mark().markSelected(); });
    screen.undo();
    screen.changes().redos.clear();
    repository.videos.setWatchedVideos(true, watched);
    schema.set();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    GeneratedUserApp bench(argc, argv);
    const GeneratedData& data = bench.data;
    Screen screen(data);

    const std::vector<Measure> measures = {
        {QStringLiteral("mark_category_ms"), markCategory},
        {QStringLiteral("mark_all_ms"), [](Screen& s) { return markAll(s, false); }},
        {QStringLiteral("mark_undo_ms"), [](Screen& s) { return markAll(s, true); }},
    };
    constexpr int rounds = 5;
    for (const Measure& measure : measures) {
        std::vector<double> values;
        for (int i = 0; i < rounds; ++i)
            values.push_back(measure.round(screen));
        figure(measure.name, median(values), QStringLiteral("ms"));
    }
    Data::Database::close();
    return 0;
}
