// The subscription tree over the generated database (2,000 channels in 100 categories): expanding
// every category of the mixed tree, and a one-letter search of it, each through the node cache,
// the in-memory tree and the outline with its cells, as a user would see them.
#include "BenchHome.h"
#include "DataGenerator.h"
#include "Figures.h"

#include "shared/Settings.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/MixedNodeCache.h"
#include "tree/MixedNodeHelper.h"
#include "tree/NodeControllerBase.h"
#include "tree/NodeItem.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <data/Data.h>

#include <QApplication>
#include <QFutureWatcher>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace quenlark;

namespace {

// The mixed tree's data source on the controller base, read-only.
class BenchTree : public NodeControllerBase {
public:
    // Shared with nodeHelper. Its nodes list is either the children of the folder last passed to
    // set() or the results of the last search, so whoever reads it must know which one was loaded
    // last.
    std::shared_ptr<MixedNodeCache> nodeCache;
    std::unique_ptr<MixedNodeHelper> nodeHelper;
    QFutureWatcher<void> watcher;
    // False from the start of a search until the outline has reloaded with its results;
    // searchOneLetter() polls it.
    bool shown = false;

    BenchTree()
    {
        // Connected before any future is set, so a search that ends quickly cannot finish
        // unnoticed. The slot needs a running event loop on this object's thread.
        QObject::connect(&watcher, &QFutureWatcher<void>::finished, this, [this] {
            outlineView->outlineView->reloadData();
            shown = true;
        });
    }

    PlainOutlineView* outline() const { return outlineView->outlineView; }

    void reload()
    {
        nodeCache->reset();
        outline()->reloadData();
        nodeHelper->expandRoot();
    }

    void search(const QString& text) override
    {
        shown = false;
        // The metadata search runs behind a future and ends in the watcher's slot. The title
        // search further down has its results in the cache when the call returns, so it reloads
        // the outline itself.
        if (channelMetaSearch.wrappedValue()) {
            if (searchTask)
                searchTask->cancel();
            searchTask = nodeCache->searchChannelMetadata(text, {});
            watcher.setFuture(*searchTask);
            return;
        }
        nodeCache->searchChannel(text, {});
        outline()->reloadData();
        shown = true;
    }

    int numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item) override
    {
        // Results form one flat list: the count ignores the item, and isItemExpandable() refuses
        // every row while searching.
        if (isSearching())
            return int(nodeCache->nodes.size());
        // The null item stands above the visible rows and has one child, the root node made in
        // child().
        if (item.isNull())
            return 1;
        const NodePtr node = nodeOf(item);
        return node && node->type == NodeType::folder ? _schema->childrenCount(node->id, Data::SchemaFilter::all) : 0;
    }
    OutlineItem child(PlainOutlineView*, int index, const OutlineItem& item) override
    {
        const NodePtr node = nodeOf(item);
        if (!isSearching()) {
            if (!node)
                return OutlineItem(makeRootNode());
            // Loads the parent's children into the shared cache before indexing them. During a
            // search this must not happen, as it would replace the results.
            nodeCache->set(node->id);
        }
        // With 3 nodes, index 2 is the last real one; index 3 or -1 gives the placeholder item
        // instead of reading outside the list.
        return index >= 0 && index < nodeCache->nodes.size() ? OutlineItem(nodeCache->nodes[index]) : OutlineItem(0);
    }
    bool isItemExpandable(PlainOutlineView*, const OutlineItem& item) override
    {
        const NodePtr node = nodeOf(item);
        return !isSearching() && node && node->type == NodeType::folder
            && _schema->hasChildren(node->id, Data::SchemaFilter::all);
    }
    TableCellView* viewForTableColumn(PlainOutlineView* view, TableColumn*, const OutlineItem& item) override
    {
        const NodePtr node = nodeOf(item);
        auto* cell = node ? qobject_cast<NodeItem*>(view->makeView(NodeItem::identifier, this)) : nullptr;
        if (cell)
            cell->configure(node->id, node->title, _schema->videoCount(node->id), node->thumbnail, node->type);
        return cell;
    }
    int heightOfRowByItem(PlainOutlineView*, const OutlineItem&) override { return 30; }
    bool isGroupItem(PlainOutlineView*, const OutlineItem& item) override
    {
        const NodePtr node = nodeOf(item);
        return node && node->id == Common::Identifier::empty;
    }

protected:
    void viewDidLoad() override
    {
        NodeControllerBase::viewDidLoad();
        // The cache has to exist before the outline gets its data source and reloads, because the
        // callbacks dereference it without a check.
        nodeCache = std::make_shared<MixedNodeCache>();
        nodeHelper = std::make_unique<MixedNodeHelper>(outline(), nodeCache);
        outline()->setDelegate(this);
        outline()->setDataSource(this);
        outline()->reloadData();
    }
};

BenchTree* tree = nullptr;

// Every category open, from the collapsed root, until the outline has laid out its rows.
double expandAll()
{
    // Search mode goes off before the reload, or the outline would ask for results instead of the
    // tree.
    tree->searchView->searching = false;
    tree->reload();
    // reload() leaves the root expanded. Collapsing it and draining the events outside the timed
    // part makes the measurement cover opening every level.
    tree->outline()->collapseItem(tree->outline()->itemAtRow(0));
    QCoreApplication::processEvents();
    return milliseconds([] {
        tree->outline()->expandItem(tree->outline()->itemAtRow(0), true);
        QCoreApplication::processEvents();
    });
}

// The search field's one-letter search, until the outline shows the results.
double searchOneLetter(bool metadata)
{
    channelMetaSearch = metadata;
    tree->reload();
    QCoreApplication::processEvents();
    return milliseconds([] {
        // Set before search(), since a title search reloads the outline inside that call and the
        // callbacks already have to answer with results.
        tree->searchView->searching = true;
        tree->search(QStringLiteral("a"));
        // A title search has set the flag by now and skips this loop. A metadata search needs the
        // events processed here for its finished signal to arrive.
        while (!tree->shown)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
    });
}

void BM_ExpandAll(benchmark::State& state)
{
    // The benchmark library takes seconds, so 250 ms is passed as 0.25.
    for (auto _ : state)
        state.SetIterationTime(expandAll() / 1000.0);
}
// Manual time leaves the untimed reload and collapse in expandAll() out of the result.
BENCHMARK(BM_ExpandAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_SearchOneLetter(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(searchOneLetter(true) / 1000.0);
}
BENCHMARK(BM_SearchOneLetter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    GeneratedUserApp bench(argc, argv);
    const GeneratedData& generated = bench.data;

    QWidget window;
    window.resize(320, 900);
    tree = new BenchTree;
    tree->view()->setParent(&window);
    tree->view()->setGeometry(window.rect());
    window.show();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    constexpr int rounds = 7;
    std::vector<double> expand, metadata, titles;
    for (int i = 0; i < rounds; ++i)
        expand.push_back(expandAll());
    // Read before the searches, which replace the tree's rows with results.
    const int rows = tree->outline()->numberOfRows();
    for (int i = 0; i < rounds; ++i) {
        metadata.push_back(searchOneLetter(true));
        titles.push_back(searchOneLetter(false));
    }
    // The title search runs last in each round, so this counts its results, not those of the
    // metadata search.
    const int found = int(tree->nodeCache->nodes.size());
    // One root row plus a row per folder and channel: 1 + 100 + 2,000 = 2,101. A mismatch only
    // warns; the figures are still written.
    if (rows != 1 + generated.folders.size() + generated.channels.size())
        qWarning("expanding every category shows %d rows instead of %lld", rows,
                 qlonglong(1 + generated.folders.size() + generated.channels.size()));
    figure(QStringLiteral("tree_expand_all_ms"), median(expand), QStringLiteral("ms"));
    figure(QStringLiteral("tree_expand_all_rows"), rows, QStringLiteral("rows"));
    figure(QStringLiteral("tree_search_ms"), median(metadata), QStringLiteral("ms"));
    figure(QStringLiteral("tree_search_title_ms"), median(titles), QStringLiteral("ms"));
    figure(QStringLiteral("tree_search_rows"), found, QStringLiteral("rows"));

    // Deleted while the window still exists: the window is the view's Qt parent and would
    // otherwise destroy the view first.
    delete tree;
    Data::Database::close();
    return 0;
}
