// A long table must scroll at the same cost per page wherever it is, with a fixed set of cells:
// the video list can hold hundreds of thousands of rows.
#include "Figures.h"

#include "toolkit/NSLabel.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableCellView.h"
#include "toolkit/lists/TableView.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace quenlark;

namespace {

// Scrolls a table of 100,000 two-label rows a page at a time and reports the time per page and how
// many cell objects the table holds afterwards. Bench sets up the table, with one BenchRows object
// serving as both data source and delegate. The Google Benchmark loop and the timed pass in main()
// share that one table, so the pass starts with cells already created.
constexpr int rowCount = 100000;

// A row like a list row: a title and a detail line.
class BenchCell : public TableCellView {
public:
    BenchCell()
        : title(new NSLabel(this))
        , detail(new NSLabel(this))
    {
        title->setLineBreakMode(NSLabel::LineBreak::truncatingTail);
    }
    void prepareForReuse() override
    {
        title->clear();
        detail->clear();
    }
    void resizeEvent(QResizeEvent*) override
    {
        // In a 36-pixel row the title gets 18 pixels from y 2, and the detail 16 from y 18.
        title->setGeometry(4, 2, width() - 8, height() / 2);
        detail->setGeometry(4, height() / 2, width() - 8, height() / 2 - 2);
    }
    NSLabel* const title;
    NSLabel* const detail;
};

class BenchRows : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfRowsInTableView(PlainTableView*) override { return rowCount; }
    int heightOfRow(PlainTableView*, int) override { return 36; }
    TableCellView* viewForTableColumn(PlainTableView* table, TableColumn*, int row) override
    {
        // The cast holds only while Bench registers BenchCell under this same name.
        auto* cell = static_cast<BenchCell*>(table->makeView(QStringLiteral("Bench"), this));
        cell->title->setText(QStringLiteral("Video number %1 with a title of some length").arg(row));
        cell->detail->setText(QStringLiteral("Channel %1").arg(row % 2000));
        return cell;
    }
};

struct Bench {
    Bench()
    {
        view.tableView->registerCell(QStringLiteral("Bench"), [] { return new BenchCell; });
        view.tableView->setDataSource(&rows);
        view.tableView->setDelegate(&rows);
        view.resize(480, 800);
        view.show();
        QCoreApplication::processEvents();
        view.tableView->reloadData();
        QCoreApplication::processEvents();
    }
    // One page down (back to the top at the end), painted.
    void scrollPage()
    {
        QScrollBar* bar = view.tableView->verticalScrollBar();
        // The scroll bar clamps the value to its maximum, so the last step may be shorter than a
        // page but ends exactly there; the call after that wraps to 0.
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        QCoreApplication::processEvents();
    }
    // Declared before view, so it is destroyed after the table that was given pointers to it.
    BenchRows rows;
    TableView view;
};

// A benchmark function receives only its state, so main() hands over the table through this
// pointer before running them.
Bench* bench = nullptr;

void BM_TableScrollPage(benchmark::State& state)
{
    for (auto _ : state)
        bench->scrollPage();
}
BENCHMARK(BM_TableScrollPage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when QApplication is constructed, so this must come first; a platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bench shared;
    bench = &shared;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The whole length, top to bottom, one page at a time.
    QScrollBar* bar = shared.view.tableView->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    int pages = 0;
    const auto start = std::chrono::steady_clock::now();
    // Stops on reaching the maximum, before scrollPage() would wrap to the top and start over.
    while (bar->value() < bar->maximum()) {
        shared.scrollPage();
        ++pages;
    }
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    QCoreApplication::processEvents();
    figure(QStringLiteral("table_scroll_page_us"), elapsed.count() / std::max(1, pages), QStringLiteral("us"));
    // The search is recursive and ignores visibility, so hidden cells below the table count too.
    figure(QStringLiteral("table_live_cells"),
           double(shared.view.tableView->findChildren<TableCellView*>().size()), QStringLiteral("cells"));
    return 0;
}
