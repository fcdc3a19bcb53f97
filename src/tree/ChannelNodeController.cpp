/*
 * Runs a flat channel list by acting as both data source and delegate of its outline. Rows come
 * from nodeCache, so each operation updates the cache first and then tells the outline to reload,
 * insert or remove rows. Selection flows the other way: the selected nodes' ids go into
 * selectedChannels, and the video list is reloaded from there. Undo and redo handle markings here
 * and pass other changes to FolderNodeController.
 */
#include "tree/ChannelNodeController.h"

#include "shared/Changes.h"
#include "mainwindow/MenuBuilder.h"
#include "player/VideoController.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/FolderNodeController.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

#include <common/Identifier.h>
#include <common/Views.h>
#include <data/Schema.h>

#include <QLineEdit>

namespace quenlark {

ChannelNodeController::ChannelNodeController(QObject* parent) : EditableNodeController(parent) {}

ChannelNodeController::~ChannelNodeController() = default;

NodeCacheBase* ChannelNodeController::cache() const
{
    return nodeCache.get();
}

NodeHelperBase* ChannelNodeController::helper() const
{
    return nodeHelper.get();
}

// The order matters: the helper is built on the cache, the actions on both, and the outline gets
// its data source only once nodeCache exists, because the row callbacks dereference it without a
// check.
void ChannelNodeController::viewDidLoad()
{
    EditableNodeController::viewDidLoad();
    focusedView = FocusedView::channel;
    searchView->searchTarget = SearchTarget::channel;
    SearchControllers::set(SearchTarget::channel, this);
    nodeCache = std::make_shared<ChannelNodeCache>();
    PlainOutlineView* outline = outlineView->outlineView;
    nodeHelper = std::make_shared<ChannelNodeHelper>(outline, nodeCache);
    makeActions(nodeCache, nodeHelper, false);
    installMenu(MenuBuilder::channelMenu());
    outline->setDelegate(this);
    outline->setDataSource(this);
    outline->reloadData();
}

// Refuses create and rename even if the base class would accept them; every other action is left
// to the base class.
bool ChannelNodeController::answers(const QString& action) const
{
    return action != QLatin1String("create") && action != QLatin1String("rename")
        && EditableNodeController::answers(action);
}

// ---- data source and delegate ----

int ChannelNodeController::numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item)
{
    // One level: rows have no children of their own.
    return item.isNull() ? int(nodeCache->nodes.size()) : 0;
}

OutlineItem ChannelNodeController::child(PlainOutlineView*, int index, const OutlineItem&)
{
    return cachedChild(*nodeCache, index);
}

bool ChannelNodeController::isItemExpandable(PlainOutlineView*, const OutlineItem&)
{
    return false;
}

std::optional<PasteboardItem> ChannelNodeController::pasteboardWriterForItem(PlainOutlineView*, const OutlineItem& item)
{
    // An item without a node gives nullopt, so no pasteboard item is written for it.
    const NodePtr node = nodeOf(item);
    if (!node)
        return std::nullopt;
    PasteboardItem pasted;
    pasted.setString(node->id, channelNode);
    return pasted;
}

// ---- the list's contents ----

void ChannelNodeController::showChannels()
{
    nodeCache->set(selectedFolders);
    outlineView->outlineView->reloadData();
    outlineView->outlineView->scrollRowToVisible(0);
    searchView->textView->setText(QString());
}

void ChannelNodeController::reload()
{
    // Without the reset, set() could take the unchanged selectedFolders for a request already
    // answered and keep the old nodes.
    nodeCache->reset();
    nodeCache->set(selectedFolders);
    outlineView->outlineView->reloadData();
    outlineView->outlineView->scrollRowToVisible(0);
}

void ChannelNodeController::clear()
{
    nodeCache->reset();
    PlainOutlineView* outline = outlineView->outlineView;
    // The count comes from the outline, which still has its rows although the cache is already
    // empty. With 3 rows, indexes 0 to 2 are removed.
    const int rows = outline->numberOfRows();
    if (rows == 0)
        return;
    IndexSet all;
    for (int row = 0; row < rows; ++row)
        all.add(row);
    outline->removeItems(all, OutlineItem(), PlainOutlineView::Animation::None);
}

void ChannelNodeController::insertChannels(const QList<Data::Channel>& channels)
{
    // Search results stay as they are; the new rows show once the search is cleared.
    if (channels.isEmpty() || isSearching() || !selectedFolders.contains(Common::Identifier::empty))
        return;
    // The cache is read again before the rows are looked up, because the indexes must be positions
    // in the new list: a channel that lands second is inserted at row 1.
    nodeCache->reset();
    nodeCache->set(selectedFolders);
    const IndexSet indexes = cachedRowsOf(channels);
    if (!indexes.isEmpty())
        outlineView->outlineView->insertItems(indexes, OutlineItem(), PlainOutlineView::Animation::Gap);
}

void ChannelNodeController::selectChannel(const QString& id)
{
    selectRowOf(id);
}

void ChannelNodeController::search(const QString& text)
{
    // Empty text ends the search and brings back the full list of the selected categories; other
    // text searches within those categories.
    if (text.isEmpty()) {
        nodeCache->reset();
        nodeCache->set(selectedFolders);
        outlineView->outlineView->reloadData();
        nodeHelper->expandRoot();
    } else {
        searchChannels(text, selectedFolders);
    }
    refreshToolbar();
}

void ChannelNodeController::selectionDidChange()
{
    QStringList channels;
    for (const NodePtr& node : nodeHelper->selectedNodes())
        channels.append(node->id);
    // Stored before the video list reloads, so that the reload finds the new selection. With
    // nothing selected the list becomes empty, and without a VideoController the reload is
    // skipped.
    selectedChannels = channels;
    if (auto* videos = Common::Views::resolve<VideoController>())
        videos->reloadVideos();
    refreshToolbar();
}

void ChannelNodeController::doubleClick()
{
    openChannels();
}

// ---- undo and redo ----

void ChannelNodeController::dispatchMark(bool undo)
{
    Changes& changes = *_changes;
    // A reference to the shared list, not a copy; last() looks at the newest record without
    // removing it.
    QList<std::shared_ptr<Change>>& list = undo ? changes.undos : changes.redos;
    if (list.isEmpty())
        return;
    // Peek first: only a marking is this list's own.
    if (list.last()->type != ChangeType::mark) {
        // The record is still in its list here, so the category controller finds it there. If that
        // controller can't be resolved, nothing happens and the record stays.
        if (auto* folders = Common::Views::resolve<FolderNodeController>())
            undo ? folders->undoLastChange() : folders->redoLastChange();
        return;
    }
    dispatch(undo);
}

void ChannelNodeController::undoLastChange()
{
    dispatchMark(true);
}

void ChannelNodeController::redoLastChange()
{
    dispatchMark(false);
}

} // namespace quenlark
