#include "ReadOnlyTree.h"

#include "core/Settings.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/NodeItem.h"
#include "tree/SearchView.h"
#include "tree/TreeState.h"

#include <common/Identifier.h>
#include <data/Schema.h>

using namespace quenlark;

namespace tree_test {

namespace {
bool isRootNode(const NodePtr& node)
{
    return node && node->type == NodeType::folder && node->id == Common::Identifier::empty;
}
} // namespace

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
    if (isLoaded)
        return;
    isLoaded = true;
    nodeHelper->expandRoot();
    if (outlineView->outlineView->numberOfRows() > 0)
        outlineView->outlineView->selectRowIndexes(IndexSet(0), false);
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
    if (searching)
        return int(nodeCache->nodes.size());
    const NodePtr node = nodeOf(item);
    if (item.isNull())
        return 1;
    if (!node || node->type != NodeType::folder)
        return 0;
    const int count = _schema->childrenCount(node->id, Data::SchemaFilter::all);
    return isRootNode(node) && count == 0 ? 1 : count;
}

OutlineItem ReadOnlyTree::child(PlainOutlineView*, int index, const OutlineItem& item)
{
    const NodePtr node = nodeOf(item);
    if (!searching) {
        if (!node)
            return OutlineItem(makeRootNode());
        nodeCache->set(node->id);
    }
    if (index < 0 || index >= nodeCache->nodes.size())
        return OutlineItem(0);
    return OutlineItem(nodeCache->nodes[index]);
}

bool ReadOnlyTree::isItemExpandable(PlainOutlineView*, const OutlineItem& item)
{
    if (searching)
        return false;
    const NodePtr node = nodeOf(item);
    return node && node->type == NodeType::folder && _schema->hasChildren(node->id, Data::SchemaFilter::all);
}

TableCellView* ReadOnlyTree::viewForTableColumn(PlainOutlineView* outline, TableColumn*, const OutlineItem& item)
{
    const NodePtr node = nodeOf(item);
    if (!node)
        return nullptr;
    auto* cell = qobject_cast<NodeItem*>(outline->makeView(NodeItem::identifier, this));
    if (cell)
        cell->configure(node->id, node->title, _schema->videoCount(node->id), node->thumbnail, node->type);
    return cell;
}

int ReadOnlyTree::heightOfRowByItem(PlainOutlineView*, const OutlineItem&)
{
    return 30;
}

bool ReadOnlyTree::isGroupItem(PlainOutlineView*, const OutlineItem& item)
{
    return isRootNode(nodeOf(item));
}

bool ReadOnlyTree::shouldShowOutlineCellForItem(PlainOutlineView*, const OutlineItem& item)
{
    return !isRootNode(nodeOf(item));
}

} // namespace tree_test
