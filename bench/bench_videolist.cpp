// The video list over the generated database (500,000 videos): showing a category of 50,000
// videos, scrolling through all of them a screen at a time, and the row views that takes, as a
// user would see them. Thumbnails: the first screens' pictures are in the cache folder; the rest
// have none and show the default picture (nothing goes to the network).
#include "BenchHome.h"
#include "DataGenerator.h"
#include "Figures.h"

#include "player/VideoController.h"
#include "player/VideoItem.h"
#include "shared/TreeState.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableView.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/ThumbnailCache.h>
#include <data/Data.h>

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace quenlark;

namespace {

VideoController* list = nullptr;
QWidget* window = nullptr;
QStringList category;

ExtendedTableView* table()
{
    return list->tableView->tableView;
}

// Laid out and painted now, not at the next pass of the event loop.
void paint()
{
    QCoreApplication::processEvents();
    window->repaint();
}

// From the reload until the first screen of rows is laid out and painted.
double show()
{
    selectedChannels = {};
    list->reloadVideos();
    paint();
    selectedChannels = category;
    return milliseconds([] {
        list->reloadVideos();
        paint();
    });
}

// One screen further down, painted; false at the end of the list.
bool scrollPage()
{
    QScrollBar* bar = table()->verticalScrollBar();
    if (bar->value() >= bar->maximum())
        return false;
    bar->setValue(bar->value() + table()->viewport()->height());
    paint();
    return true;
}

void BM_VideoListShow(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(show() / 1000.0);
}
BENCHMARK(BM_VideoListShow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_VideoListScrollPage(benchmark::State& state)
{
    for (auto _ : state)
        if (!scrollPage())
            table()->verticalScrollBar()->setValue(0);
}
BENCHMARK(BM_VideoListScrollPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchHome home;
    QApplication app(argc, argv);
    home.open();
    // A missing picture is not fetched: an address the caches refuse.
    Common::ThumbnailCache::Options options;
    options.videoBase = QStringLiteral("http://thumbnails.invalid/vi/");
    Common::ThumbnailCache::setOptions(options);

    const GeneratedData generated = generateDatabase(home.path() + QStringLiteral("/bench.sqlite"));
    auto& schema = Common::Container::resolve<Data::Schema>();
    schema.set();
    category = schema.descendants(generated.bigCategory, Data::SchemaFilter::channels);
    // The pictures of the first screens.
    const QList<Data::Video> shownFirst = Common::Container::resolve<Data::Repository>().videos.getChannels(
        category, Data::VideoSort::date, Data::VideoFilter::all);
    QStringList pictured;
    for (qsizetype i = 0; i < 40 && i < shownFirst.size(); ++i)
        pictured.append(shownFirst[i].id);
    seedThumbnails(Common::FileSystem::videoThumbnails(), pictured, QSize(320, 180));

    QWidget frame;
    window = &frame;
    frame.resize(340, 900);
    auto* box = new QVBoxLayout(&frame);
    box->setContentsMargins(0, 0, 0, 0);
    list = new VideoController;
    box->addWidget(list->view());
    frame.show();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    constexpr int rounds = 7;
    std::vector<double> shows;
    for (int i = 0; i < rounds; ++i)
        shows.push_back(show());
    const int rows = table()->numberOfRows();
    if (rows != generated.bigCategoryVideos)
        qWarning("the category shows %d rows instead of %d", rows, generated.bigCategoryVideos);

    // The whole list, top to bottom, a screen at a time.
    int pages = 0;
    const auto start = std::chrono::steady_clock::now();
    while (scrollPage())
        ++pages;
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    QCoreApplication::processEvents();

    figure(QStringLiteral("video_list_show_ms"), median(shows), QStringLiteral("ms"));
    figure(QStringLiteral("video_list_show_rows"), rows, QStringLiteral("rows"));
    figure(QStringLiteral("video_list_scroll_page_us"), elapsed.count() / std::max(1, pages), QStringLiteral("us"));
    figure(QStringLiteral("video_list_scroll_pages"), pages, QStringLiteral("pages"));
    figure(QStringLiteral("video_list_live_rows"), double(list->view()->findChildren<VideoItem*>().size()),
           QStringLiteral("rows"));

    delete list;
    Data::Database::close();
    return 0;
}
