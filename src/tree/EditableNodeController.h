#pragma once

#include "toolkit/lists/IndexSet.h"
#include "tree/NodeControllerBase.h"
#include "shared/NodeMove.h"

#include <QFutureWatcher>
#include <QString>
#include <memory>

class QMenu;

namespace Data {
struct Channel;
}

namespace quenlark {

class Change;
class CreateAction;
class MarkAction;
class MoveAction;
class NodeCacheBase;
class NodeHelperBase;
class RemoveAction;
class RenameAction;
class RestoreAction;
class ShareAction;

// The editing input the three outline controllers share: keys, the context-menu commands, cut
// and paste inside the application, dragging rows out and dropping them in, and the undo and redo
// dispatch. The controllers make the actions they have when their view loads; the others stay
// empty (the channel list creates, renames, restores and moves nothing itself).
class EditableNodeController : public NodeControllerBase {
    Q_OBJECT
public:
    // What a key does, before the differences of each outline are applied.
    enum class KeyCommand { none, cancelCut, rename, remove, undo, cut, paste, create, markSelected };
    // The two key tables: the trees' (mixed and category) and the channel list's.
    enum class KeyTable { tree, channelList };
    static KeyCommand keyCommand(KeyTable table, quint16 keyCode, Qt::KeyboardModifiers modifiers);

    using NodeControllerBase::NodeControllerBase;
    ~EditableNodeController() override;

    std::shared_ptr<MarkAction> markAction;
    std::shared_ptr<CreateAction> createAction;
    std::shared_ptr<RenameAction> renameAction;
    std::shared_ptr<RemoveAction> removeAction;
    std::shared_ptr<RestoreAction> restoreAction;
    std::shared_ptr<MoveAction> moveAction;
    std::shared_ptr<ShareAction> shareAction;

    // The controller's own cache and helper, for the shared code and the actions.
    virtual NodeCacheBase* cache() const = 0;
    virtual NodeHelperBase* helper() const = 0;

    // Archives the target nodes with the removal of the layout and outline in use.
    void removeSelected();
    // Makes the target nodes the cut list and dims their rows.
    void cutNodes();
    // Escape: clears a search that is shown, or else ends the cut.
    void cancelCut();
    // Moves the cut nodes into the first target node (its category for a channel).
    virtual void pasteNodes();
    // Each takes exactly one record. A record whose action could not carry it out goes back to
    // the end of the list it came from, so nothing is lost from the history.
    virtual void undoLastChange();
    virtual void redoLastChange();
    // Reads the rows afresh (sorting commands).
    virtual void reload() = 0;

    // The context-menu commands by their action name ("markAll", "copyWithTitle"...); false for
    // a command this outline does not answer.
    bool perform(const QString& action);
    // The commands this outline answers.
    virtual bool answers(const QString& action) const;

    // Looks up the toolbar and lets it enable its buttons again.
    static void refreshToolbar();
    // Whether the drag came from one of the application's own outlines: other programs can
    // offer the same data types.
    static bool isOwnDrag(const DraggingInfo& info);
    // Where a proposed drop lands: a drop between the children of a node goes onto the child
    // below the gap, when there is one; anything else stays as proposed.
    static std::pair<OutlineItem, int> dropTarget(PlainOutlineView* outline, const OutlineItem& proposedItem,
                                                  int proposedChildIndex);

    std::optional<PasteboardItem> pasteboardWriterForItem(PlainOutlineView* outlineView, const OutlineItem& item) override;
    void draggingSessionWillBegin(PlainOutlineView* outlineView, DraggingSession& session, QPoint point,
                                  const QList<OutlineItem>& items) override;
    DragOperation validateDrop(PlainOutlineView* outlineView, const DraggingInfo& info, const OutlineItem& proposedItem,
                               int proposedChildIndex) override;
    bool acceptDrop(PlainOutlineView* outlineView, const DraggingInfo& info, const OutlineItem& item,
                    int childIndex) override;
    bool shouldExpandItem(PlainOutlineView* outlineView, const OutlineItem& item) override;

protected:
    void keyDown(QKeyEvent* event) override;
    // The outline's key table.
    virtual KeyTable keyTable() const { return KeyTable::tree; }
    // Gives the outline its context menu and routes the items' actions to perform().
    void installMenu(QMenu* menu);
    // Clears or sets the cut mark of the cells of these nodes' rows.
    void markCells(const QList<NodePtr>& nodes, bool cut) const;
    // Clears the cut mark of the rows of the cut list.
    void unmarkCutRows() const;
    // The node's move into the target from where the in-memory tree has it now; none when the
    // tree no longer holds it.
    std::optional<NodeMove> currentMove(const QString& id, NodeType type, const QString& target) const;
    // The cut list as moves into the target, each from where its node is at paste time: it may
    // have been dragged elsewhere since the cut.
    QList<NodeMove> pastedMoves(const QString& target) const;
    // Undoes or redoes one record; false when the action could not, and the record is to go back.
    bool apply(const std::shared_ptr<Change>& change, bool undo);
    // Takes the last record of one list and applies it, putting it back when that failed.
    void dispatch(bool undo);
    // A search of the channels (for the mixed tree over all of them, for the list within its
    // categories), as a metadata search when "channelMetaSearch" is on.
    void searchChannels(const QString& text, const QStringList& in);
    // Opens the channel pages of the target channel nodes.
    void openChannels() const;
    // Selects the first row whose node has the id and scrolls to it; false when there is none.
    bool selectRowOf(const QString& id);
    // The item of the first row whose node has the id; null when there is none.
    OutlineItem itemOf(const QString& id) const;
    // Expands the rows of the node's ancestors, outermost first: each expansion brings the next
    // ancestor's row.
    void expandAncestors(const QString& id);
    // The rows of the cache where these channels stand, each at its first place.
    IndexSet cachedRowsOf(const QList<Data::Channel>& channels) const;
    // Makes the marking, removal and sharing actions of this outline over its cache and helper,
    // and with `editsNodes` its creating, renaming, restoring and moving ones too.
    void makeActions(const std::shared_ptr<NodeCacheBase>& nodeCache, const std::shared_ptr<NodeHelperBase>& nodeHelper,
                     bool editsNodes);

private:
    QFutureWatcher<void> _searchWatcher;
    bool _searchWatcherConnected = false;
};

} // namespace quenlark
