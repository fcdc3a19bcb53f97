/*
 * Runs an outline of folders over its own cache and helper and passes its selection on to the
 * channel list. viewDidLoad builds the cache, helper and actions, then attaches the controller to
 * the outline, which asks back for counts and children that are read from the cache. A selection
 * change stores the selected ids and then has ChannelNodeController show its channels. Reloading
 * and searching both change the cache first and let the outline read it afterwards.
 */
#include "tree/FolderNodeController.h"

#include "edits/MoveAction.h"
#include "shared/MoveCache.h"
#include "mainwindow/MenuBuilder.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/ChannelNodeController.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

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
    // The helper and the actions are built over this cache, so it has to exist first.
    nodeCache = std::make_shared<FolderNodeCache>();
    PlainOutlineView* outline = outlineView->outlineView;
    nodeHelper = std::make_shared<FolderNodeHelper>(outline, nodeCache);
    // The editing actions are required here: pasteNodes uses moveAction without testing it.
    makeActions(nodeCache, nodeHelper, true);
    installMenu(MenuBuilder::folderMenu());
    // Attached only now because the data source methods dereference nodeCache as soon as the
    // outline asks for rows.
    outline->setDelegate(this);
    outline->setDataSource(this);
    outline->reloadData();
}

void FolderNodeController::viewDidAppear()
{
    appearFirstTime(*nodeHelper);
}

bool FolderNodeController::answers(const QString& action) const
{
    // The sort commands are declined before the base is asked, so perform returns false for them
    // and channelSort stays as it is.
    return action != QLatin1String("sortByTitle") && action != QLatin1String("sortByDate")
        && EditableNodeController::answers(action);
}

// ---- data source and delegate ----

int FolderNodeController::numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item)
{
    return treeChildCount(*nodeCache, item, Data::SchemaFilter::folders, false);
}

OutlineItem FolderNodeController::child(PlainOutlineView*, int index, const OutlineItem& item)
{
    return treeChild(*nodeCache, index, item);
}

bool FolderNodeController::isItemExpandable(PlainOutlineView*, const OutlineItem& item)
{
    return treeItemExpandable(item, Data::SchemaFilter::folders);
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
    // Both lists are stored before showChannels runs, so the channel list never starts from the
    // previous selection.
    selectedChannels = channels;
    selectedFolders = folders;
    if (auto* list = Common::Views::resolve<ChannelNodeController>())
        list->showChannels();
    refreshToolbar();
    markSelectedRows();
}

void FolderNodeController::selectParent(const QString& id)
{
    // Expansion comes first because selectRowOf finds only nodes that have a row. During a search
    // the outline shows matches, so nothing is expanded.
    if (!isSearching())
        expandAncestors(id);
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
    // An empty outline has no row 0 to select.
    if (outline->numberOfRows() > 0)
        outline->selectRowIndexes(IndexSet(0), false);
    nodeHelper->expandRoot();
}

void FolderNodeController::search(const QString& text)
{
    // An empty text ends the search: the cache is reset and the root opened again to bring back
    // the normal tree.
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
    const QList<NodeMove> moves = pastedMoves(destination->id);
    // Emptied after pastedMoves has read it but before the move, so rows drawn again meanwhile
    // find no cut list to take a mark from. The base version empties it afterwards and has to
    // unmark a second time.
    MoveCache::moves = {};
    moveAction->move(moves, destination->id);
    refreshToolbar();
}

} // namespace quenlark
