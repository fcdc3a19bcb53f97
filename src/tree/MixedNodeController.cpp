/*
 * Connects the mixed tree's cache and helper to its outline and turns row selection into the lists
 * of selected channels and folders. The outline pulls its rows through the data source methods,
 * which pass the cache to the shared tree functions of the base class. Reloading and inserting
 * reset the cache first, because it skips a request it has already stored.
 */
#include "tree/MixedNodeController.h"

#include "mainwindow/MenuBuilder.h"
#include "player/VideoController.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

#include <common/Identifier.h>
#include <common/Views.h>
#include <data/Schema.h>

namespace quenlark {

MixedNodeController::MixedNodeController(QObject* parent) : EditableNodeController(parent) {}

MixedNodeController::~MixedNodeController() = default;

NodeCacheBase* MixedNodeController::cache() const
{
    return nodeCache.get();
}

NodeHelperBase* MixedNodeController::helper() const
{
    return nodeHelper.get();
}

void MixedNodeController::viewDidLoad()
{
    EditableNodeController::viewDidLoad();
    searchView->searchTarget = SearchTarget::mixed;
    SearchControllers::set(SearchTarget::mixed, this);
    // The cache and the helper must exist before the outline gets its data source: reloadData()
    // calls back into methods that dereference the cache.
    nodeCache = std::make_shared<MixedNodeCache>();
    PlainOutlineView* outline = outlineView->outlineView;
    nodeHelper = std::make_shared<MixedNodeHelper>(outline, nodeCache);
    makeActions(nodeCache, nodeHelper, true);
    installMenu(MenuBuilder::mixedMenu());
    outline->setDelegate(this);
    outline->setDataSource(this);
    // The toolkit's outline reads its data source when asked to.
    outline->reloadData();
}

void MixedNodeController::viewDidAppear()
{
    appearFirstTime(*nodeHelper);
}

// ---- data source and delegate ----

int MixedNodeController::numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item)
{
    // The last argument keeps one row below the root even when there are no subscriptions.
    return treeChildCount(*nodeCache, item, Data::SchemaFilter::all, true);
}

OutlineItem MixedNodeController::child(PlainOutlineView*, int index, const OutlineItem& item)
{
    return treeChild(*nodeCache, index, item);
}

bool MixedNodeController::isItemExpandable(PlainOutlineView*, const OutlineItem& item)
{
    return treeItemExpandable(item, Data::SchemaFilter::all);
}

bool MixedNodeController::isGroupItem(PlainOutlineView*, const OutlineItem& item)
{
    return isRootNode(nodeOf(item));
}

bool MixedNodeController::shouldShowOutlineCellForItem(PlainOutlineView*, const OutlineItem& item)
{
    return !isRootNode(nodeOf(item));
}

// ---- selection, double click, reveal ----

void MixedNodeController::selectionDidChange()
{
    QStringList folders;
    QStringList channels;
    // A category counts as itself and as the channels below it: with channel a and category f
    // selected, f holding b and c, the folders are f and the channels a, b and c.
    for (const NodePtr& node : nodeHelper->selectedNodes()) {
        if (node->type == NodeType::channel) {
            channels.append(node->id);
        } else {
            folders.append(node->id);
            channels.append(_schema->descendants(node->id, Data::SchemaFilter::channels));
        }
    }
    // Both lists are replaced before the video list reloads.
    selectedChannels = channels;
    selectedFolders = folders;
    if (auto* videos = Common::Views::resolve<VideoController>())
        videos->reloadVideos();
    refreshToolbar();
    markSelectedRows();
}

void MixedNodeController::doubleClick()
{
    openChannels();
}

void MixedNodeController::reveal(const QString& id)
{
    // Search results are a flat list, so there are no ancestors to expand.
    if (!isSearching())
        expandAncestors(id);
    selectRowOf(id);
}

// ---- reload, new channels, search ----

void MixedNodeController::insertChannels(const QList<Data::Channel>& channels)
{
    // Search results stay as they are; the new rows show once the search is cleared.
    if (channels.isEmpty() || isSearching())
        return;
    // Without the reset, set() would return early if the root was the last category loaded, and
    // the new channels would be missing from the nodes.
    nodeCache->reset();
    nodeCache->set(Common::Identifier::empty);
    const IndexSet indexes = cachedRowsOf(channels);
    // The indexes are positions among the root's children, so the root node is passed as the
    // parent. With no matching rows, nothing is inserted.
    if (!indexes.isEmpty())
        if (const NodePtr root = nodeHelper->firstNode())
            outlineView->outlineView->insertItems(indexes, OutlineItem(root), PlainOutlineView::Animation::Gap);
    nodeHelper->expandRoot();
}

void MixedNodeController::reload()
{
    // The cache is emptied before the outline asks for its rows again, so the children are read
    // afresh.
    nodeCache->reset();
    outlineView->outlineView->reloadData();
    nodeHelper->expandRoot();
}

void MixedNodeController::search(const QString& text)
{
    if (text.isEmpty())
        reload();
    else
        searchChannels(text, {});
    refreshToolbar();
}

} // namespace quenlark
