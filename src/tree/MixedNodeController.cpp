#include "tree/MixedNodeController.h"

#include "edits/CreateAction.h"
#include "edits/MarkAction.h"
#include "edits/MoveAction.h"
#include "edits/RemoveAction.h"
#include "edits/RenameAction.h"
#include "edits/RestoreAction.h"
#include "edits/ShareAction.h"
#include "mainwindow/MenuBuilder.h"
#include "player/VideoController.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/NodeItem.h"
#include "tree/SearchView.h"
#include "tree/TreeState.h"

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
    nodeCache = std::make_shared<MixedNodeCache>();
    PlainOutlineView* outline = outlineView->outlineView;
    nodeHelper = std::make_shared<MixedNodeHelper>(outline, nodeCache);
    markAction = std::make_shared<MarkAction>(outline, nodeCache, nodeHelper);
    createAction = std::make_shared<CreateAction>(outline, nodeCache, nodeHelper);
    renameAction = std::make_shared<RenameAction>(outline, nodeCache, nodeHelper);
    removeAction = std::make_shared<RemoveAction>(outline, nodeCache, nodeHelper);
    restoreAction = std::make_shared<RestoreAction>(outline, nodeCache, nodeHelper);
    moveAction = std::make_shared<MoveAction>(outline, nodeCache, nodeHelper);
    shareAction = std::make_shared<ShareAction>(outline, nodeCache, nodeHelper);
    installMenu(MenuBuilder::mixedMenu());
    outline->setDelegate(this);
    outline->setDataSource(this);
    // The toolkit's outline reads its data source when asked to.
    outline->reloadData();
}

void MixedNodeController::viewDidAppear()
{
    if (isLoaded)
        return;
    isLoaded = true;
    nodeHelper->expandRoot();
    if (outlineView->outlineView->numberOfRows() > 0)
        outlineView->outlineView->selectRowIndexes(IndexSet(0), false);
}

// ---- data source and delegate ----

int MixedNodeController::numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item)
{
    if (searching)
        return int(nodeCache->nodes.size());
    if (item.isNull())
        return 1;
    const NodePtr node = nodeOf(item);
    if (!node || node->type != NodeType::folder)
        return 0;
    const int count = _schema->childrenCount(node->id, Data::SchemaFilter::all);
    return isRootNode(node) && count == 0 ? 1 : count;
}

OutlineItem MixedNodeController::child(PlainOutlineView*, int index, const OutlineItem& item)
{
    if (!searching) {
        const NodePtr node = nodeOf(item);
        if (!node)
            return OutlineItem(makeRootNode());
        nodeCache->set(node->id);
    }
    if (index < 0 || index >= nodeCache->nodes.size())
        return OutlineItem(0);
    return OutlineItem(nodeCache->nodes[index]);
}

bool MixedNodeController::isItemExpandable(PlainOutlineView*, const OutlineItem& item)
{
    if (searching)
        return false;
    const NodePtr node = nodeOf(item);
    return node && node->type == NodeType::folder && _schema->hasChildren(node->id, Data::SchemaFilter::all);
}

TableCellView* MixedNodeController::viewForTableColumn(PlainOutlineView* outline, TableColumn*, const OutlineItem& item)
{
    const NodePtr node = nodeOf(item);
    if (!node)
        return nullptr;
    auto* cell = qobject_cast<NodeItem*>(outline->makeView(NodeItem::identifier, this));
    if (cell)
        cell->configure(node->id, node->title, _schema->videoCount(node->id), node->thumbnail, node->type);
    return cell;
}

int MixedNodeController::heightOfRowByItem(PlainOutlineView*, const OutlineItem&)
{
    return 30;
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
    for (const NodePtr& node : nodeHelper->selectedNodes()) {
        if (node->type == NodeType::channel) {
            channels.append(node->id);
        } else {
            folders.append(node->id);
            channels.append(_schema->descendants(node->id, Data::SchemaFilter::channels));
        }
    }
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
    if (!searching) {
        // Outermost first: each expansion brings the next ancestor's row.
        for (const QString& ancestor : _schema->ancestors(id))
            if (const OutlineItem item = itemOf(ancestor); !item.isNull())
                outlineView->outlineView->expandItem(item);
    }
    selectRowOf(id);
}

// ---- reload, new channels, search ----

void MixedNodeController::insertChannels(const QList<Data::Channel>& channels)
{
    if (channels.isEmpty())
        return;
    nodeCache->reset();
    nodeCache->set(Common::Identifier::empty);
    IndexSet indexes;
    for (const Data::Channel& channel : channels) {
        for (qsizetype i = 0; i < nodeCache->nodes.size(); ++i) {
            if (nodeCache->nodes[i]->id == channel.id) {
                indexes.add(int(i));
                break;
            }
        }
    }
    if (!indexes.isEmpty())
        if (const NodePtr root = nodeHelper->firstNode())
            outlineView->outlineView->insertItems(indexes, OutlineItem(root), PlainOutlineView::Animation::Gap);
    nodeHelper->expandRoot();
}

void MixedNodeController::reload()
{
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
