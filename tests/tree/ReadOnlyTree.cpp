/*
 * Shows the node cache in an outline that cannot be edited and counts what happens to it. The
 * outline asks this class for its rows, and the answers come from the cache, so a change of
 * content is a change of the cache followed by reloadData(). A search fills the cache either at
 * once or through a watched future, and searchesShown rises when its rows are handed over.
 */
#include "ReadOnlyTree.h"

#include "shared/Settings.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

#include <data/Records.h>

using namespace quenlark;

namespace tree_test {

ReadOnlyTree::ReadOnlyTree(std::optional<FocusedView> focus, SearchTarget target) : _target(target)
{
    focusedView = focus;
    connect(&_searchWatcher, &QFutureWatcher<void>::finished, this, [this] {
        ++searchesShown;
        outlineView->outlineView->reloadData();
    });
}

void ReadOnlyTree::viewDidLoad()
{
    // The base class goes first, as searchView and outlineView are used right after. Cache and
    // helper must exist before the outline gets its data source, whose answers dereference the
    // cache.
    NodeControllerBase::viewDidLoad();
    searchView->searchTarget = _target;
    SearchControllers::set(_target, this);
    nodeCache = std::make_shared<MixedNodeCache>();
    nodeHelper = std::make_unique<MixedNodeHelper>(outlineView->outlineView, nodeCache);
    outlineView->outlineView->setDelegate(this);
    outlineView->outlineView->setDataSource(this);
    // The toolkit's outline loads when asked to, not when it gets its data source.
    outlineView->outlineView->reloadData();
}

void ReadOnlyTree::viewDidAppear()
{
    appearFirstTime(*nodeHelper);
}

void ReadOnlyTree::reload()
{
    nodeCache->reset();
    outlineView->outlineView->reloadData();
    nodeHelper->expandRoot();
}

void ReadOnlyTree::search(const QString& text)
{
    if (text.isEmpty()) {
        reload();
        return;
    }
    if (channelMetaSearch.wrappedValue()) {
        // The running search is cancelled before its future is replaced; the watcher then follows
        // the new one, and the rows are reloaded when that finishes.
        if (searchTask)
            searchTask->cancel();
        searchTask = nodeCache->searchChannelMetadata(text, {});
        _searchWatcher.setFuture(*searchTask);
        return;
    }
    nodeCache->searchChannel(text, {});
    ++searchesShown;
    outlineView->outlineView->reloadData();
}

void ReadOnlyTree::selectionDidChange()
{
    ++selectionChanges;
    markSelectedRows();
}

int ReadOnlyTree::numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item)
{
    return treeChildCount(*nodeCache, item, Data::SchemaFilter::all, true);
}

OutlineItem ReadOnlyTree::child(PlainOutlineView*, int index, const OutlineItem& item)
{
    return treeChild(*nodeCache, index, item);
}

bool ReadOnlyTree::isItemExpandable(PlainOutlineView*, const OutlineItem& item)
{
    return treeItemExpandable(item, Data::SchemaFilter::all);
}

bool ReadOnlyTree::isGroupItem(PlainOutlineView*, const OutlineItem& item)
{
    return isRootNode(nodeOf(item));
}

bool ReadOnlyTree::shouldShowOutlineCellForItem(PlainOutlineView*, const OutlineItem& item)
{
    // The root row has no arrow to open it by, so reload() expands it through the helper.
    return !isRootNode(nodeOf(item));
}

} // namespace tree_test
