/*
 * Makes an archived channel active again, settles its parent, rebuilds the in-memory tree and only
 * then inserts the row, whose place is looked up in that tree. The row goes into the channel list
 * in the triple layout and into the own outline otherwise. Once the first write has succeeded,
 * later database errors are reported but do not stop the rebuild.
 */
#include "edits/RestoreAction.h"

#include "edits/EditRows.h"
#include "edits/OutlineRows.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/NodeCacheBase.h"

#include <common/Identifier.h>
#include <common/Report.h>
#include <data/Repository.h>
#include <data/Schema.h>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/RestoreAction");
}

bool RestoreAction::restore(const QString& id)
{
    try {
        _repository->channels.remove(id, false);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("restore(_:)"));
        return false;
    }
    // Stays true when the read back throws, since the write before it went through. It turns false
    // when no channel has this id, and then no row is inserted.
    bool active = true;
    try {
        active = _repository->channels.get(id).has_value();
        if (active)
            checkParent(id);
    } catch (const std::exception& error) {
        // The channel is active already: the tree follows the database all the same.
        Common::report(error, file, QStringLiteral("restore(_:)"));
    }
    // The rebuild has to follow checkParent(): a channel just moved to the root must be found
    // there by insertNode().
    _schema->clear();
    _schema->set();
    if (active)
        insertNode(id);
    refreshCounts();
    EditRows::refreshTotals();
    return active;
}

void RestoreAction::checkParent(const QString& id)
{
    const std::optional<Data::Channel> channel = _repository->channels.get(id);
    if (!channel || channel->parent == Common::Identifier::empty)
        return;
    // A category that no longer exists would leave the channel under a parent the tree lacks.
    const std::optional<Data::Folder> folder = _repository->folders.get(channel->parent);
    if (!folder || folder->removed)
        _repository->channels.move({id}, Common::Identifier::empty);
}

void RestoreAction::insertNode(const QString& id)
{
    try {
        if (!_repository->channels.get(id))
            return;
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("insertNode(_:)"));
        return;
    }
    // A channel the rebuilt tree does not hold has no parent to be shown under.
    const std::optional<QString> parent = _schema->parent(id);
    if (!parent)
        return;
    if (windowLayout.wrappedValue() == WindowLayout::triple) {
        EditRows::insertChannelListRows({id});
        return;
    }
    // The own outline; a parent the outline never loaded reads the row at its first expansion.
    if (!OutlineRows::follows(nodeView))
        return;
    const OutlineItem parentRow = OutlineRows::itemOf(nodeView, *parent);
    if (parentRow.isNull())
        return;
    if (nodeView->isItemExpanded(parentRow) || nodeView->isExpandable(parentRow)) {
        EditRows::insertChildren(*nodeView, *nodeCache, parentRow, *parent, {id});
    } else {
        // A parent shown as a leaf cannot take a child row directly. Its cached node is reloaded
        // before its row, so that the row is redrawn from the new children.
        OutlineRows::reload(*nodeCache, *parent);
        nodeView->reloadItem(parentRow);
    }
}

} // namespace quenlark
