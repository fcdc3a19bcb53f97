/*
 * Turns keys, menu commands and drags on an outline into calls on the edit actions, and undoes or
 * redoes the changes on record. Keys pass through keyCommand and menu items through perform, and
 * both lead to the same methods. Cut and paste work on one shared list, MoveCache::moves, so every
 * outline sees the same cut; a drop builds its moves directly and leaves that list alone. Both
 * routes read a node's present parent through currentMove. The actions come from makeActions, and
 * the code here tests each pointer before use because some outlines leave a few empty.
 */
#include "tree/EditableNodeController.h"

#include "shared/Settings.h"
#include "shared/Changes.h"
#include "edits/CreateAction.h"
#include "edits/MarkAction.h"
#include "edits/MoveAction.h"
#include "shared/MoveCache.h"
#include "edits/RemoveAction.h"
#include "edits/RenameAction.h"
#include "edits/RestoreAction.h"
#include "edits/ShareAction.h"
#include "mainwindow/ToolbarController.h"
#include "toolkit/KeyCode.h"
#include "toolkit/Menu.h"
#include "toolkit/NSLabel.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeHelperBase.h"
#include "tree/NodeItem.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

#include <common/Views.h>
#include <common/YouTube.h>
#include <data/Records.h>
#include <data/Schema.h>

#include <QDesktopServices>
#include <QKeyEvent>

namespace quenlark {

EditableNodeController::~EditableNodeController() = default;

// The order of the tests decides. Escape and forward delete act whatever the modifiers are, and
// the rename test stands before the Command filter because it needs Command to be absent.
EditableNodeController::KeyCommand EditableNodeController::keyCommand(KeyTable table, quint16 code,
                                                                      Qt::KeyboardModifiers modifiers)
{
    // Only Command and Option count: Shift and Control change nothing.
    const bool command = ModifierKeys::command(modifiers);
    const bool option = ModifierKeys::option(modifiers);
    const bool tree = table == KeyTable::tree;
    if (code == KeyCode::escape)
        return KeyCommand::cancelCut;
    if (tree && KeyCode::isAccept(code) && !command && !option)
        return KeyCommand::rename;
    if (code == KeyCode::forwardDelete)
        return KeyCommand::remove;
    // From here on Command is certain, so a plain z, x or v does nothing.
    if (!command)
        return KeyCommand::none;
    switch (code) {
    case KeyCode::z:
        return KeyCommand::undo;
    case KeyCode::x:
        return KeyCommand::cut;
    case KeyCode::v:
        // The channel list has no paste or create key, though it shares undo, cut, remove and
        // mark.
        return tree ? KeyCommand::paste : KeyCommand::none;
    case KeyCode::n:
        return tree ? KeyCommand::create : KeyCommand::none;
    case KeyCode::deleteKey:
        return KeyCommand::remove;
    case KeyCode::returnKey:
        // Option matters only for this key: Command with Return marks the selection, Command and
        // Option with Return does nothing, while Command and Option with z is still an undo.
        return option ? KeyCommand::none : KeyCommand::markSelected;
    default:
        return KeyCommand::none;
    }
}

// Rename, create and markSelected go through perform, so an outline can decline them in answers().
// The other commands call their method directly and skip that check.
void EditableNodeController::keyDown(QKeyEvent* event)
{
    switch (keyCommand(keyTable(), KeyCode::of(event), event->modifiers())) {
    case KeyCommand::none:
        break;
    case KeyCommand::cancelCut:
        cancelCut();
        break;
    case KeyCommand::rename:
        perform(QStringLiteral("rename"));
        break;
    case KeyCommand::remove:
        removeSelected();
        break;
    case KeyCommand::undo:
        // undoLastChange does not touch the toolbar itself, unlike cutNodes and removeSelected, so
        // the refresh follows here.
        undoLastChange();
        refreshToolbar();
        break;
    case KeyCommand::cut:
        cutNodes();
        break;
    case KeyCommand::paste:
        pasteNodes();
        break;
    case KeyCommand::create:
        perform(QStringLiteral("create"));
        break;
    case KeyCommand::markSelected:
        perform(QStringLiteral("markSelected"));
        break;
    }
    // The event goes on to the outline's parent in every case.
    NodeControllerBase::keyDown(event);
}

void EditableNodeController::refreshToolbar()
{
    // Without a toolbar to resolve, the refresh is silently skipped.
    if (auto* toolbar = Common::Views::resolve<ToolbarController>())
        toolbar->updateButtons();
}

// ---- commands ----

bool EditableNodeController::answers(const QString& action) const
{
    // A command needs its name here as well as a branch in perform(): a name missing from this
    // list is refused before the branches are reached.
    static const QStringList all = {
        QStringLiteral("markAll"),          QStringLiteral("markSelected"),     QStringLiteral("create"),
        QStringLiteral("rename"),           QStringLiteral("remove"),           QStringLiteral("cut"),
        QStringLiteral("paste"),            QStringLiteral("undo"),             QStringLiteral("redo"),
        QStringLiteral("copyWithoutTitle"), QStringLiteral("copyWithTitle"),    QStringLiteral("shareWithoutTitle"),
        QStringLiteral("shareWithTitle"),   QStringLiteral("sortByTitle"),      QStringLiteral("sortByDate"),
    };
    return all.contains(action);
}

// True means that the outline answers the command, not that something changed: when the action
// pointer is empty, the branch does nothing and the result is still true.
bool EditableNodeController::perform(const QString& action)
{
    if (!answers(action))
        return false;
    auto share = [this](bool withTitle) {
        if (!shareAction)
            return;
        // An empty text starts no share.
        if (const QString text = shareAction->getString(withTitle); !text.isEmpty())
            shareAction->share(text);
    };
    if (action == QLatin1String("markAll")) {
        if (markAction)
            markAction->markAll();
        refreshToolbar();
    } else if (action == QLatin1String("markSelected")) {
        if (markAction)
            markAction->markSelected();
        refreshToolbar();
    } else if (action == QLatin1String("create")) {
        if (createAction)
            createAction->create();
        refreshToolbar();
    } else if (action == QLatin1String("rename")) {
        if (renameAction)
            renameAction->rename();
        refreshToolbar();
    } else if (action == QLatin1String("remove")) {
        removeSelected();
    } else if (action == QLatin1String("cut")) {
        cutNodes();
    } else if (action == QLatin1String("paste")) {
        pasteNodes();
    } else if (action == QLatin1String("undo")) {
        undoLastChange();
        refreshToolbar();
    } else if (action == QLatin1String("redo")) {
        redoLastChange();
        refreshToolbar();
    } else if (action == QLatin1String("copyWithoutTitle")) {
        if (shareAction)
            shareAction->copyWithoutTitle();
    } else if (action == QLatin1String("copyWithTitle")) {
        if (shareAction)
            shareAction->copyWithTitle();
    } else if (action == QLatin1String("shareWithoutTitle")) {
        share(false);
    } else if (action == QLatin1String("shareWithTitle")) {
        share(true);
    } else if (action == QLatin1String("sortByTitle")) {
        // The mode is set first, so that it is already in place when reload() reads the rows
        // afresh.
        channelSort = ChannelSortMode::title;
        reload();
    } else if (action == QLatin1String("sortByDate")) {
        channelSort = ChannelSortMode::subscribed;
        reload();
    }
    return true;
}

void EditableNodeController::installMenu(QMenu* menu)
{
    PlainOutlineView* outline = outlineView->outlineView;
    // Giving a widget a new parent resets its window flags unless they are passed along. Without
    // them the menu would become an ordinary child widget of the outline instead of a popup.
    menu->setParent(outline, menu->windowFlags());
    outline->setMenu(menu);
    // The items name their action; this outline is where they arrive.
    const QList<QAction*> actions = menu->findChildren<QAction*>();
    // The search for children is recursive, so items of submenus owned by this menu are connected
    // too.
    for (QAction* action : actions) {
        // An item without an action name gets no connection. The name is captured by value because
        // the handler runs long after this loop has ended.
        const QString name = Menu::action(action);
        if (!name.isEmpty())
            connect(action, &QAction::triggered, this, [this, name] { perform(name); });
    }
}

void EditableNodeController::removeSelected()
{
    if (removeAction) {
        // The focused outline decides only outside the double layout: folder focus removes
        // folders, any other focus removes channels.
        if (windowLayout.wrappedValue() == WindowLayout::double_)
            removeAction->removeMixed();
        else if (focusedOutline == FocusedView::folder)
            removeAction->removeFolders();
        else
            removeAction->removeChannels();
    }
    refreshToolbar();
}

void EditableNodeController::markCells(const QList<NodePtr>& nodes, bool cut) const
{
    for (NodeItem* item : helper()->items(nodes)) {
        // markCut() takes no argument, so the flag has to be set before the call.
        item->onPasteboard = cut;
        item->markCut();
    }
}

void EditableNodeController::unmarkCutRows() const
{
    // The rows are found through the cut list itself, so this has to run before a caller replaces
    // or empties MoveCache::moves. Afterwards the ids of the old rows are gone and their marks
    // would stay.
    markCells(helper()->findNodes(MoveCache::ids()), false);
}

void EditableNodeController::cutNodes()
{
    // The earlier cut loses its marks while its ids are still in the list. Cutting without a
    // target node then stores an empty list, which ends the earlier cut.
    unmarkCutRows();
    const QList<NodePtr> targets = helper()->clickedOrSelectedNodes();
    QList<NodeMove> moves;
    moves.reserve(targets.size());
    // The target stays blank because it is known only at paste time. pastedMoves takes just the id
    // and type from these entries and builds new moves.
    for (const NodePtr& node : targets)
        moves.append(NodeMove{node->id, node->parent, QString(), node->type});
    MoveCache::moves = moves;
    markCells(helper()->clickedOrSelectedNodes(), true);
    refreshToolbar();
}

void EditableNodeController::cancelCut()
{
    // While a search is shown, Escape clears only the search; the cut list and its marks stay.
    if (isSearching()) {
        searchView->clear();
        return;
    }
    unmarkCutRows();
    MoveCache::moves = {};
    refreshToolbar();
}

void EditableNodeController::pasteNodes()
{
    if (MoveCache::moves.isEmpty())
        return;
    unmarkCutRows();
    const QList<NodePtr> targets = helper()->clickedOrSelectedNodes();
    if (!targets.isEmpty() && moveAction) {
        const NodePtr destination = targets.first();
        // Built before the move starts, so each entry names the parent the node has at that
        // moment.
        const QList<NodeMove> moves = pastedMoves(destination->id);
        // The ids are copied out because the list is emptied before the last unmarking needs them.
        const QStringList cut = MoveCache::ids();
        moveAction->move(moves, destination->id);
        MoveCache::moves = {};
        // Rows drawn again during the move took the mark from the list that was still full.
        markCells(helper()->findNodes(cut), false);
    }
    // Also reached without a target node or a move action, in which case the cut ends with nothing
    // moved.
    MoveCache::moves = {};
    refreshToolbar();
}

std::optional<NodeMove> EditableNodeController::currentMove(const QString& id, NodeType type,
                                                            const QString& target) const
{
    // The parent lookup doubles as the test that the node still exists: without a parent there is
    // no move. The type is taken from the caller and not looked up.
    if (const std::optional<QString> parent = _schema->parent(id))
        return NodeMove{id, *parent, target, type};
    return std::nullopt;
}

// A node cut in folder A and then dragged to B gives, when pasted into C, a move from B to C,
// although the cut list still names A. Nodes that have left the tree are passed over, so the
// result can be shorter than the cut list, or empty.
QList<NodeMove> EditableNodeController::pastedMoves(const QString& target) const
{
    QList<NodeMove> moves;
    for (const NodeMove& cut : MoveCache::moves)
        if (const std::optional<NodeMove> move = currentMove(cut.id, cut.type, target))
            moves.append(*move);
    return moves;
}

// ---- undo and redo ----

bool EditableNodeController::apply(const std::shared_ptr<Change>& change, bool undo)
{
    // The action carries out a record of its own class only; any other record, and a restore
    // record, is dropped (reported as done, so that it does not come back).
    auto run = [undo](const auto& action, const auto& record) {
        if (!record)
            return true;
        // An outline without the needed action reports failure, which makes dispatch put the
        // record back.
        if (!action)
            return false;
        return undo ? action->undo(record) : action->redo(record);
    };
    switch (change->type) {
    case ChangeType::mark:
        return run(markAction, std::dynamic_pointer_cast<MarkChange>(change));
    case ChangeType::rename:
        return run(renameAction, std::dynamic_pointer_cast<RenameChange>(change));
    case ChangeType::create:
        return run(createAction, std::dynamic_pointer_cast<CreateChange>(change));
    case ChangeType::remove:
        return run(removeAction, std::dynamic_pointer_cast<RemoveChange>(change));
    case ChangeType::move:
        return run(moveAction, std::dynamic_pointer_cast<MoveChange>(change));
    case ChangeType::restore:
        return true;
    }
    return true;
}

// The record is off its list while the action runs, and the local pointer keeps it alive. With
// undos a and b, an undo takes b; if apply returns false, b is appended again behind a. Nothing
// here puts a record on the opposite list. An empty list makes the call do nothing.
void EditableNodeController::dispatch(bool undo)
{
    Changes& changes = *_changes;
    QList<std::shared_ptr<Change>>& list = undo ? changes.undos : changes.redos;
    if (list.isEmpty())
        return;
    const std::shared_ptr<Change> change = list.takeLast();
    if (!apply(change, undo))
        (undo ? changes.undos : changes.redos).append(change);
}

void EditableNodeController::undoLastChange()
{
    dispatch(true);
}

void EditableNodeController::redoLastChange()
{
    dispatch(false);
}

// ---- searching, opening, finding rows ----

void EditableNodeController::searchChannels(const QString& text, const QStringList& in)
{
    if (channelMetaSearch.wrappedValue()) {
        // Connected just once, since a second connection would reload the rows twice for each
        // finished search. It is made before setFuture so that a search which ends at once is
        // still noticed.
        if (!_searchWatcherConnected) {
            _searchWatcherConnected = true;
            connect(&_searchWatcher, &QFutureWatcher<void>::finished, this,
                    [this] { outlineView->outlineView->reloadData(); });
        }
        // The earlier search has to be cancelled before the next line replaces its handle, the one
        // this method cancels through.
        if (searchTask)
            searchTask->cancel();
        searchTask = cache()->searchChannelMetadata(text, in);
        _searchWatcher.setFuture(*searchTask);
        return;
    }
    // This search fills the cache before it returns, so the rows can be reloaded at once without
    // the watcher.
    cache()->searchChannel(text, in);
    outlineView->outlineView->reloadData();
}

void EditableNodeController::openChannels() const
{
    // Folders among the target nodes are skipped, and each channel opens its own page.
    for (const NodePtr& node : helper()->clickedOrSelectedNodes())
        if (node->type == NodeType::channel)
            QDesktopServices::openUrl(Common::YouTube::channelURL(node->id));
}

// Walks the outline's present rows from the top, so a node inside a collapsed parent is not found,
// and the cost grows with the number of rows.
OutlineItem EditableNodeController::itemOf(const QString& id) const
{
    PlainOutlineView* outline = outlineView->outlineView;
    const int rows = outline->numberOfRows();
    for (int row = 0; row < rows; ++row) {
        const OutlineItem item = outline->itemAtRow(row);
        if (const NodePtr node = nodeOf(item); node && node->id == id)
            return item;
    }
    return {};
}

bool EditableNodeController::selectRowOf(const QString& id)
{
    PlainOutlineView* outline = outlineView->outlineView;
    const OutlineItem item = itemOf(id);
    // Without a row the method leaves before touching anything, so the current selection and
    // scroll position stay.
    if (item.isNull())
        return false;
    const int row = outline->rowForItem(item);
    outline->selectRowIndexes(IndexSet(row), false);
    outline->scrollRowToVisible(row);
    return true;
}

void EditableNodeController::expandAncestors(const QString& id)
{
    // Each row is looked up after the previous expansion, because an inner ancestor may have no
    // row until then; collecting all items beforehand would miss it. An ancestor without a row is
    // skipped.
    for (const QString& ancestor : _schema->ancestors(id))
        if (const OutlineItem item = itemOf(ancestor); !item.isNull())
            outlineView->outlineView->expandItem(item);
}

// With cached nodes a, b, c and channels c, x, a the result holds rows 2 and 0; x is not cached
// and adds nothing. The positions are indexes into the cache's flat node list, not rows asked from
// the outline.
IndexSet EditableNodeController::cachedRowsOf(const QList<Data::Channel>& channels) const
{
    const QList<NodePtr>& nodes = cache()->nodes;
    IndexSet indexes;
    for (const Data::Channel& channel : channels) {
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (nodes[i]->id == channel.id) {
                indexes.add(int(i));
                break;
            }
        }
    }
    return indexes;
}

// Needs a loaded outline view, as its outline is handed to each action. Without editsNodes the
// create, rename, restore and move pointers are left untouched, which is why perform, apply and
// acceptDrop test for them.
void EditableNodeController::makeActions(const std::shared_ptr<NodeCacheBase>& nodeCache,
                                         const std::shared_ptr<NodeHelperBase>& nodeHelper, bool editsNodes)
{
    PlainOutlineView* outline = outlineView->outlineView;
    markAction = std::make_shared<MarkAction>(outline, nodeCache, nodeHelper);
    if (editsNodes) {
        createAction = std::make_shared<CreateAction>(outline, nodeCache, nodeHelper);
        renameAction = std::make_shared<RenameAction>(outline, nodeCache, nodeHelper);
    }
    removeAction = std::make_shared<RemoveAction>(outline, nodeCache, nodeHelper);
    if (editsNodes) {
        restoreAction = std::make_shared<RestoreAction>(outline, nodeCache, nodeHelper);
        moveAction = std::make_shared<MoveAction>(outline, nodeCache, nodeHelper);
    }
    shareAction = std::make_shared<ShareAction>(outline, nodeCache, nodeHelper);
}

// ---- drag and drop ----

bool EditableNodeController::isOwnDrag(const DraggingInfo& info)
{
    // The source is compared by identity with the outline of each registered controller, so a drag
    // from one outline to another still counts as the application's own. A drag without a source
    // object does not.
    QObject* source = info.draggingSource();
    if (!source)
        return false;
    for (EditableNodeController* controller : Common::Views::get<EditableNodeController>())
        if (controller->outlineView->outlineView == source)
            return true;
    return false;
}

std::optional<PasteboardItem> EditableNodeController::pasteboardWriterForItem(PlainOutlineView*, const OutlineItem& item)
{
    if (const NodePtr node = nodeOf(item))
        return pasteboardItem(*node);
    return std::nullopt;
}

void EditableNodeController::draggingSessionWillBegin(PlainOutlineView*, DraggingSession& session, QPoint,
                                                      const QList<OutlineItem>&)
{
    session.draggingFormation = DraggingFormation::List;
}

std::pair<OutlineItem, int> EditableNodeController::dropTarget(PlainOutlineView* outline, const OutlineItem& proposedItem,
                                                               int proposedChildIndex)
{
    // For a folder with children a, b, c, a proposed index of 1 becomes a drop onto b. A drop
    // already aimed at the node itself, or a gap with no child below it, is returned unchanged.
    if (nodeOf(proposedItem) && proposedChildIndex != PlainOutlineView::dropOnItemIndex)
        if (const OutlineItem child = outline->child(proposedChildIndex, proposedItem); !child.isNull())
            return {child, PlainOutlineView::dropOnItemIndex};
    return {proposedItem, proposedChildIndex};
}

DragOperation EditableNodeController::validateDrop(PlainOutlineView* outline, const DraggingInfo& info,
                                                   const OutlineItem& proposedItem, int proposedChildIndex)
{
    if (nodeOf(proposedItem)) {
        outline->setDraggingDestinationFeedbackStyle(PlainOutlineView::DraggingDestinationFeedbackStyle::Regular);
        const auto [item, index] = dropTarget(outline, proposedItem, proposedChildIndex);
        // dropTarget changes the index whenever it changes the item, so comparing the index is
        // enough to see that the drop has to be redirected.
        if (index != proposedChildIndex)
            outline->setDropItem(item, index);
    } else {
        outline->setDraggingDestinationFeedbackStyle(PlainOutlineView::DraggingDestinationFeedbackStyle::None);
    }
    // The feedback above is set for any drag, but only the application's own drags are offered a
    // move.
    return isOwnDrag(info) ? DragOperation::Move : DragOperation::None;
}

bool EditableNodeController::acceptDrop(PlainOutlineView*, const DraggingInfo& info, const OutlineItem& item, int)
{
    // The channel list takes no drop.
    if (!moveAction || !isOwnDrag(info))
        return false;
    const NodePtr node = nodeOf(item);
    if (!node)
        return false;
    // A drop onto a channel goes to the folder that holds it, next to that channel; a node that
    // yields no destination ends the drop.
    const NodePtr destination = node->type == NodeType::folder ? node : helper()->parent(node);
    if (!destination)
        return false;
    // shouldExpandItem reads this flag, refuses one expansion of the node and clears it.
    destination->isDropTarget = true;
    const QList<PasteboardItem>& items = info.pasteboardItems();
    if (items.isEmpty())
        return false;
    QList<NodeMove> moves;
    // Takes the id stored under one data type, if the item has it, and turns it into a move from
    // the node's present parent. An id the tree does not hold adds nothing.
    auto add = [this, &moves, &destination](const PasteboardItem& pasted, const QString& type, NodeType nodeType) {
        if (const std::optional<QString> id = pasted.stringForType(type))
            if (const std::optional<NodeMove> move = currentMove(*id, nodeType, destination->id))
                moves.append(*move);
    };
    for (const PasteboardItem& pasted : items) {
        // Both types are tried because a drag can mix channels and folders, and the type under
        // which an id was stored is what tells them apart.
        add(pasted, channelNode, NodeType::channel);
        add(pasted, folderNode, NodeType::folder);
    }
    // Refuses the drop when no dragged id could be matched to a node in the tree.
    if (moves.isEmpty())
        return false;
    moveAction->move(moves, destination->id);
    refreshToolbar();
    return true;
}

bool EditableNodeController::shouldExpandItem(PlainOutlineView*, const OutlineItem& item)
{
    // A category that has just taken a drop refuses its next expansion once.
    if (const NodePtr node = nodeOf(item); node && node->isDropTarget) {
        node->isDropTarget = false;
        return false;
    }
    return true;
}

} // namespace quenlark
