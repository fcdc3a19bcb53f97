/*
 * Makes new categories, takes them back and restores them, keeping the database, the in-memory
 * tree, the node cache and the outline in step. The dialog path picks a parent and opens the
 * create window, whose controller calls back with the parent's id and the names. Creating, undoing
 * and redoing start with the database and return on its exception, so the tree and the rows change
 * only after a successful write. Undo and redo append the record to the opposite list; taking it
 * off the list it came from is left to the caller.
 */
#include "edits/CreateAction.h"

#include "core/Windows.h"
#include "edits/CreateWindow.h"
#include "edits/OutlineRows.h"
#include "edits/RunDialog.h"
#include "shared/Changes.h"
#include "toolkit/Window.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeHelperBase.h"

#include <common/Identifier.h>
#include <common/Report.h>
#include <data/Repository.h>
#include <data/Schema.h>

#include <QUuid>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/CreateAction");

QStringList idsOf(const QList<Data::Folder>& folders)
{
    QStringList ids;
    for (const Data::Folder& folder : folders)
        ids.append(folder.id);
    return ids;
}
} // namespace

OutlineItem CreateAction::parentItem(const QString& parent) const
{
    return OutlineRows::itemOf(nodeView, parent);
}

// The first folder among the targets becomes the parent and channels are passed over: with a
// channel, folder A and folder B targeted, it is A.
void CreateAction::create()
{
    const QString& root = Common::Identifier::empty;
    QString parent = root;
    for (const NodePtr& node : targetNodes())
        if (node->type == NodeType::folder) {
            parent = node->id;
            break;
        }
    Data::Folder folder{root, root, QString(), false};
    if (parent != root) {
        try {
            const std::optional<Data::Folder> stored = _repository->folders.get(parent);
            // A category that is no longer stored ends the call without a dialog.
            if (!stored)
                return;
            folder = *stored;
        } catch (const std::exception& error) {
            Common::report(error, file, QStringLiteral("create()"));
            return;
        }
    }
    Windows& windows = *_windows;
    // The controller gets its own copy of the folder but only a plain pointer to this action,
    // which is enough because the dialog runs modally.
    runDialog<CreateWindow, CreateController>(windows, windows.createWindow, QStringLiteral("Create"), [&](CreateController& controller) {
        controller.createDelegate = this;
        controller.folder = folder;
    });
}

// Ids are generated before the write, so the database, the row lookup and the undo record all use
// the same ones.
void CreateAction::create(const QString& parent, const QStringList& names)
{
    const QString& root = Common::Identifier::empty;
    // The first category inside another one: the root's rows are read again below.
    const bool reloadRoot = parent != root && !_repository->folders.hasSubFolder();
    QList<Data::Folder> folders;
    for (const QString& name : names)
        folders.append(Data::Folder{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), parent, name, false});
    try {
        _repository->folders.insert(folders);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("create(_:_:)"));
        return;
    }
    _schema->insert(folders);
    // Must precede arrivals(), which looks for the new ids among the cache's nodes.
    OutlineRows::reload(*nodeCache, parent);
    const QStringList ids = idsOf(folders);
    if (const OutlineItem item = parentItem(parent); !item.isNull()) {
        if (const IndexSet rows = OutlineRows::arrivals(nodeView, item, nodeCache->nodes, ids); !rows.isEmpty())
            nodeView->insertItems(rows, item, PlainOutlineView::Animation::Gap);
        nodeView->expandItem(item);
        if (reloadRoot)
            if (const NodePtr first = nodeHelper->firstNode())
                nodeView->reloadItem(OutlineItem(first), true);
    }
    _changes->undos.append(std::make_shared<CreateChange>(ids, parent));
}

bool CreateAction::undo(const std::shared_ptr<CreateChange>& change)
{
    try {
        // The categories stay stored under their ids: redo() passes false for the same flag and
        // reads them back.
        _repository->folders.remove(change->ids, true);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("undo(_:)"));
        return false;
    }
    _schema->erase(change->ids);
    if (const OutlineItem item = parentItem(change->parent); !item.isNull()) {
        // Only an expanded parent has its rows removed singly; a collapsed one is just reloaded.
        if (nodeView->isItemExpanded(item)) {
            if (const IndexSet rows = OutlineRows::departures(nodeView, item, change->ids); !rows.isEmpty())
                nodeView->removeItems(rows, item, PlainOutlineView::Animation::Gap);
            if (nodeView->numberOfChildrenOfItem(item) == 0)
                nodeView->reloadItem(item);
        } else {
            nodeView->reloadItem(item);
        }
    }
    OutlineRows::reload(*nodeCache, change->parent);
    _changes->redos.append(change);
    return true;
}

bool CreateAction::redo(const std::shared_ptr<CreateChange>& change)
{
    QList<Data::Folder> folders;
    try {
        _repository->folders.remove(change->ids, false);
        // The record holds ids and the parent but no names, so the tree's entries are read back
        // from the database.
        folders = _repository->folders.getIds(change->ids, Data::Sort::none, Data::State::active);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("redo(_:)"));
        return false;
    }
    _schema->insert(folders);
    OutlineRows::reload(*nodeCache, change->parent);
    if (const OutlineItem item = parentItem(change->parent); !item.isNull()) {
        if (const IndexSet rows = OutlineRows::arrivals(nodeView, item, nodeCache->nodes, idsOf(folders)); !rows.isEmpty())
            nodeView->insertItems(rows, item, PlainOutlineView::Animation::Gap);
        // Unlike create(), this expands only the root; another parent keeps its present state.
        if (change->parent == Common::Identifier::empty)
            nodeView->expandItem(item);
    }
    _changes->undos.append(change);
    return true;
}

} // namespace quenlark
