/*
 * Builds the search field and outline shared by the tree controllers and answers the outline's
 * questions about rows, children and cells. In tree mode the item leads to a node, whose children
 * are counted through the schema and fetched through the cache; in search mode the cache's nodes
 * are shown as one flat list. Child counts and child lookups must therefore agree on the mode,
 * which both take from the search field. The first appearance expands the root before it selects a
 * row.
 */
#include "tree/NodeControllerBase.h"

#include "shared/Changes.h"
#include "toolkit/AfterPaint.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeHelperBase.h"
#include "tree/NodeItem.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

#include <common/Identifier.h>
#include <data/Schema.h>

#include <QKeyEvent>

namespace quenlark {

namespace {
QColor background()
{
    return Colors::pick(Colors::backgroundLight(), Colors::backgroundDark());
}

QColor border()
{
    return Colors::pick(Colors::borderLight(), Colors::borderDark());
}
} // namespace

bool isRootNode(const NodePtr& node)
{
    // The type is checked as well as the id, so a channel is never taken for the root.
    return node && node->type == NodeType::folder && node->id == Common::Identifier::empty;
}

NodeControllerBase::NodeControllerBase(QObject* parent)
    : ViewController(parent)
    , searchView(new SearchView)
    , outlineView(new OutlineView)
{
}

NodeControllerBase::~NodeControllerBase()
{
    // Before the view loads, the two views belong to nobody else.
    if (searchView && !searchView->parent())
        delete searchView.data();
    if (outlineView && !outlineView->parent())
        delete outlineView.data();
}

void NodeControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    applyColors();

    QWidget* root = view();
    searchView->setParent(root);
    outlineView->setParent(root);
    // The search field is a strip of fixed height across the top, and the outline fills the rest
    // below it.
    pinTop(searchView, nullptr, 0);
    pinLeft(searchView, nullptr, 0);
    pinRight(searchView, nullptr, 0);
    pinHeight(searchView, searchHeight);
    pinTop(outlineView, searchView, 0);
    pinLeft(outlineView, nullptr, 0);
    pinRight(outlineView, nullptr, 0);
    pinBottom(outlineView, nullptr, 0);

    PlainOutlineView* outline = outlineView->outlineView;
    outline->setAction([this] { singleClick(); });
    outline->setDoubleAction([this] { doubleClick(); });
    outline->registerForDraggedTypes({channelNode, folderNode});
    // Registered under the identifier that viewForTableColumn() later asks for.
    outline->registerCell(NodeItem::identifier, [] { return new NodeItem; });
    connect(outline, &PlainTableView::keyDown, this, [this](QKeyEvent* event) { keyDown(event); });
}

void NodeControllerBase::keyDown(QKeyEvent*) {}

void NodeControllerBase::applyColors()
{
    setBackgroundColor(searchView, background());
    setBorderColor(searchView, border());
    outlineView->backgroundColor = background();
    outlineView->outlineView->setBackgroundColor(outlineView->backgroundColor);
    outlineView->outlineView->setSelectionColor(Colors::pick(Colors::nodeSelectionLight(), Colors::nodeSelectionDark()));
}

void NodeControllerBase::appearanceChanged()
{
    // The root view is coloured only once it is loaded. The search field and the outline exist
    // from the constructor on, so applyColors() needs no such check.
    if (isViewLoaded())
        setBackgroundColor(view(), background());
    applyColors();
    // Visible cells hold colours of their own and have to be told to update.
    outlineView->outlineView->enumerateAvailableRowViews([](TableRowView* rowView, int) {
        if (auto* item = qobject_cast<NodeItem*>(rowView->viewAtColumn(0)))
            item->updateColors();
    });
}

void NodeControllerBase::markSelectedRows()
{
    PlainOutlineView* outline = outlineView->outlineView;
    const IndexSet selected = outline->selectedRowIndexes();
    // This flag is shared by all cells. It is cleared first because the loop meets only the
    // available rows, so it ends up true only if the root's cell is among them and selected.
    NodeItem::rootIsSelected = false;
    outline->enumerateAvailableRowViews([&selected](TableRowView* rowView, int row) {
        auto* item = qobject_cast<NodeItem*>(rowView->viewAtColumn(0));
        if (!item)
            return;
        item->isSelected = selected.contains(row);
        if (item->isRoot)
            NodeItem::rootIsSelected = item->isSelected;
        item->updateColors();
    });
}

void NodeControllerBase::singleClick()
{
    // An outline without a focusedView, such as the mixed tree, stores none.
    focusedOutline = focusedView.value_or(FocusedView::none);
}

void NodeControllerBase::outlineViewSelectionDidChange(PlainOutlineView*)
{
    selectionDidChange();
}

bool NodeControllerBase::isSearching() const
{
    return searchView->searching;
}

// ---- the shared data source ----

void NodeControllerBase::appearFirstTime(NodeHelperBase& helper)
{
    if (isLoaded)
        return;
    // Set before any selecting, so a later appearance leaves the expansion and the selection
    // alone.
    isLoaded = true;
    helper.expandRoot();
    PlainOutlineView* outline = outlineView->outlineView;
    if (!selectAfterFirstPaint) {
        if (outline->numberOfRows() > 0)
            outline->selectRowIndexes(IndexSet(0), false);
        return;
    }
    // The callback captures only the outline, not this controller.
    afterFirstPaint(outline, [outline] {
        // A selection made meanwhile stays.
        if (outline->numberOfRows() > 0 && outline->numberOfSelectedRows() == 0)
            outline->selectRowIndexes(IndexSet(0), false);
    });
}

int NodeControllerBase::treeChildCount(const NodeCacheBase& cache, const OutlineItem& item, int filter,
                                       bool rootKeepsRow) const
{
    if (isSearching())
        return int(cache.nodes.size());
    // The null item stands for the level above the tree, which holds just the root row.
    if (item.isNull())
        return 1;
    const NodePtr node = nodeOf(item);
    if (!node || node->type != NodeType::folder)
        return 0;
    const int count = _schema->childrenCount(node->id, filter);
    // An empty root with rootKeepsRow reports 1, while any other empty category reports 0. The
    // extra row has no node behind it: cachedChild() finds index 0 outside the empty cache, and
    // viewForTableColumn() then returns no cell.
    return rootKeepsRow && isRootNode(node) && count == 0 ? 1 : count;
}

OutlineItem NodeControllerBase::treeChild(NodeCacheBase& cache, int index, const OutlineItem& item) const
{
    // During a search the cache must not be set to a category, since that would replace the
    // matches.
    if (!isSearching()) {
        const NodePtr node = nodeOf(item);
        if (!node)
            return OutlineItem(makeRootNode());
        // The outline asks child by child, but repeated calls for the same category return at
        // once, so its siblings cost one load.
        cache.set(node->id);
    }
    return cachedChild(cache, index);
}

bool NodeControllerBase::treeItemExpandable(const OutlineItem& item, int filter) const
{
    // Matches are shown flat, so even a matching category cannot be opened.
    if (isSearching())
        return false;
    const NodePtr node = nodeOf(item);
    return node && node->type == NodeType::folder && _schema->hasChildren(node->id, filter);
}

OutlineItem NodeControllerBase::cachedChild(const NodeCacheBase& cache, int index)
{
    // The count comes from the schema and the nodes from the cache, so an index can lie outside
    // the cache, for example after a failed load.
    if (index < 0 || index >= cache.nodes.size())
        return OutlineItem(0);
    return OutlineItem(cache.nodes[index]);
}

TableCellView* NodeControllerBase::viewForTableColumn(PlainOutlineView* outline, TableColumn*, const OutlineItem& item)
{
    const NodePtr node = nodeOf(item);
    if (!node)
        return nullptr;
    auto* cell = qobject_cast<NodeItem*>(outline->makeView(NodeItem::identifier, this));
    // The video count is read when the cell is configured; it is not kept in the node.
    if (cell)
        cell->configure(node->id, node->title, _schema->videoCount(node->id), node->thumbnail, node->type);
    return cell;
}

int NodeControllerBase::heightOfRowByItem(PlainOutlineView*, const OutlineItem&)
{
    return 30;
}

} // namespace quenlark
