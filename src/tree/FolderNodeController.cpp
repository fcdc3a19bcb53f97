#include "tree/FolderNodeController.h"

#include "edits/CreateAction.h"
#include "edits/MarkAction.h"
#include "edits/MoveAction.h"
#include "edits/MoveCache.h"
#include "edits/RemoveAction.h"
#include "edits/RenameAction.h"
#include "edits/RestoreAction.h"
#include "edits/ShareAction.h"
#include "mainwindow/MenuBuilder.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/ChannelNodeController.h"
#include "tree/NodeItem.h"
#include "tree/SearchView.h"
#include "tree/TreeState.h"

#include <common/Views.h>
#include <data/Schema.h>

namespace quenlark {

FolderNodeController::FolderNodeController(QObject* parent) : EditableNodeController(parent) {}

FolderNodeController::~FolderNodeController() = default;

NodeCacheBase* FolderNodeController::cache() const
{
    return nodeCache.get();
}

NodeHelperBase* FolderNodeController::helper() const
{
    return nodeHelper.get();
}

void FolderNodeController::viewDidLoad()
{
    EditableNodeController::viewDidLoad();
    focusedView = FocusedView::folder;
    searchView->searchTarget = SearchTarget::folder;
    SearchControllers::set(SearchTarget::folder, this);
    nodeCache = std::make_shared<FolderNodeCache>();
    PlainOutlineView* outline = outlineView->outlineView;
    nodeHelper = std::make_shared<FolderNodeHelper>(outline, nodeCache);
    markAction = std::make_shared<MarkAction>(outline, nodeCache, nodeHelper);
    createAction = std::make_shared<CreateAction>(outline, nodeCache, nodeHelper);
    renameAction = std::make_shared<RenameAction>(outline, nodeCache, nodeHelper);
    removeAction = std::make_shared<RemoveAction>(outline, nodeCache, nodeHelper);
    restoreAction = std::make_shared<RestoreAction>(outline, nodeCache, nodeHelper);
    moveAction = std::make_shared<MoveAction>(outline, nodeCache, nodeHelper);
    shareAction = std::make_shared<ShareAction>(outline, nodeCache, nodeHelper);
    installMenu(MenuBuilder::folderMenu());
    outline->setDelegate(this);
    outline->setDataSource(this);
    outline->reloadData();
}

void FolderNodeController::viewDidAppear()
{
    if (isLoaded)
        return;
    isLoaded = true;
    nodeHelper->expandRoot();
    if (outlineView->outlineView->numberOfRows() > 0)
        outlineView->outlineView->selectRowIndexes(IndexSet(0), false);
}

bool FolderNodeController::answers(const QString& action) const
{
    return action != QLatin1String("sortByTitle") && action != QLatin1String("sortByDate")
        && EditableNodeController::answers(action);
}

// ---- data source and delegate ----

int FolderNodeController::numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item)
{
    if (searching)
        return int(nodeCache->nodes.size());
    if (item.isNull())
        return 1;
    const NodePtr node = nodeOf(item);
    if (!node || node->type != NodeType::folder)
        return 0;
    return _schema->childrenCount(node->id, Data::SchemaFilter::folders);
}

OutlineItem FolderNodeController::child(PlainOutlineView*, int index, const OutlineItem& item)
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

bool FolderNodeController::isItemExpandable(PlainOutlineView*, const OutlineItem& item)
{
    if (searching)
        return false;
    const NodePtr node = nodeOf(item);
    return node && node->type == NodeType::folder && _schema->hasChildren(node->id, Data::SchemaFilter::folders);
}

TableCellView* FolderNodeController::viewForTableColumn(PlainOutlineView* outline, TableColumn*, const OutlineItem& item)
{
    const NodePtr node = nodeOf(item);
    if (!node)
        return nullptr;
    auto* cell = qobject_cast<NodeItem*>(outline->makeView(NodeItem::identifier, this));
    if (cell)
        cell->configure(node->id, node->title, _schema->videoCount(node->id), node->thumbnail, node->type);
    return cell;
}

int FolderNodeController::heightOfRowByItem(PlainOutlineView*, const OutlineItem&)
{
    return 30;
}

bool FolderNodeController::isGroupItem(PlainOutlineView*, const OutlineItem& item)
{
    return isRootNode(nodeOf(item));
}

bool FolderNodeController::shouldShowOutlineCellForItem(PlainOutlineView*, const OutlineItem& item)
{
    return !isRootNode(nodeOf(item));
}

std::optional<PasteboardItem> FolderNodeController::pasteboardWriterForItem(PlainOutlineView*, const OutlineItem& item)
{
    const NodePtr node = nodeOf(item);
    if (!node)
        return std::nullopt;
    PasteboardItem pasted;
    pasted.setString(node->id, folderNode);
    return pasted;
}

// ---- selection, reveal ----

void FolderNodeController::selectionDidChange()
{
    QStringList folders;
    QStringList channels;
    for (const NodePtr& node : nodeHelper->selectedNodes())
        (node->type == NodeType::channel ? channels : folders).append(node->id);
    selectedChannels = channels;
    selectedFolders = folders;
    if (auto* list = Common::Views::resolve<ChannelNodeController>())
        list->showChannels();
    refreshToolbar();
    markSelectedRows();
}

void FolderNodeController::selectParent(const QString& id)
{
    if (!searching) {
        for (const QString& ancestor : _schema->ancestors(id))
            if (const OutlineItem item = itemOf(ancestor); !item.isNull())
                outlineView->outlineView->expandItem(item);
    }
    if (const std::optional<QString> parent = _schema->parent(id))
        selectRowOf(*parent);
    if (auto* list = Common::Views::resolve<ChannelNodeController>())
        list->selectChannel(id);
}

// ---- reload, search, paste ----

void FolderNodeController::reload()
{
    nodeCache->reset();
    PlainOutlineView* outline = outlineView->outlineView;
    outline->reloadData();
    if (outline->numberOfRows() > 0)
        outline->selectRowIndexes(IndexSet(0), false);
    nodeHelper->expandRoot();
}

void FolderNodeController::search(const QString& text)
{
    if (text.isEmpty()) {
        nodeCache->reset();
        outlineView->outlineView->reloadData();
        nodeHelper->expandRoot();
    } else {
        nodeCache->searchFolder(text);
        outlineView->outlineView->reloadData();
    }
    refreshToolbar();
}

void FolderNodeController::pasteNodes()
{
    if (MoveCache::moves.isEmpty())
        return;
    unmarkCutRows();
    const QList<NodePtr> targets = nodeHelper->clickedOrSelectedNodes();
    if (targets.isEmpty()) {
        refreshToolbar();
        return;
    }
    const NodePtr destination = targets.first();
    QList<NodeMove> moves = MoveCache::moves;
    for (NodeMove& move : moves)
        move.target = destination->id;
    MoveCache::moves = {};
    moveAction->move(moves, destination->id);
    refreshToolbar();
}

} // namespace quenlark
