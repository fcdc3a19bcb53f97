/*
 * Carries a new category title from the rename dialog to the database, then to the cached node and
 * the shown row, and keeps the undo and redo records. The dialog calls back into the
 * three-argument rename() while its modal run is still going. Renaming, undoing and redoing all go
 * through write(), which stores the title first and touches memory only once the store has
 * accepted it.
 */
#include "edits/RenameAction.h"

#include "core/Windows.h"
#include "edits/RenameWindow.h"
#include "edits/RunDialog.h"
#include "shared/Changes.h"
#include "toolkit/NSLabel.h"
#include "toolkit/Window.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeHelperBase.h"
#include "tree/NodeItem.h"

#include <common/Report.h>
#include <data/Repository.h>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/RenameAction");
}

void RenameAction::rename()
{
    NodePtr target;
    // The targets may mix channels and categories: channels are passed over and the first category
    // wins.
    for (const NodePtr& node : targetNodes())
        if (node->type == NodeType::folder) {
            target = node;
            break;
        }
    if (!target)
        return;
    // The folder is read afresh, so the dialog starts from the stored title, which later becomes
    // the old title of the undo record.
    std::optional<Data::Folder> folder;
    try {
        folder = _repository->folders.get(target->id);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("rename()"));
        return;
    }
    if (!folder)
        return;
    Windows& windows = *_windows;
    runDialog<RenameWindow, RenameController>(windows, windows.renameWindow, QStringLiteral("Rename"), [&](RenameController& controller) {
        controller.renameDelegate = this;
        controller.folder = folder;
    });
}

void RenameAction::updateRow(const QString& id, const QString& title)
{
    if (!nodeView)
        return;
    for (int row = 0; row < nodeView->numberOfRows(); ++row) {
        const NodePtr node = nodeOf(nodeView->itemAtRow(row));
        if (!node || node->id != id)
            continue;
        node->title = title;
        // A row without a NodeItem view gets only its node's title changed.
        if (auto* item = qobject_cast<NodeItem*>(nodeView->viewAtColumn(0, row, false)))
            item->titleLabel->setText(title);
        return;
    }
}

bool RenameAction::write(const QString& id, const QString& title, const QString& function)
{
    try {
        _repository->folders.rename(id, title);
    } catch (const std::exception& error) {
        Common::report(error, file, function);
        return false;
    }
    for (const NodePtr& node : nodeCache->nodes)
        if (node->id == id) {
            node->title = title;
            break;
        }
    updateRow(id, title);
    return true;
}

void RenameAction::rename(const QString& id, const QString& oldTitle, const QString& newTitle)
{
    // The record is added only after a successful write, so a refused rename leaves the undo list
    // as it was.
    if (write(id, newTitle, QStringLiteral("rename(_:_:_:)")))
        _changes->undos.append(std::make_shared<RenameChange>(id, oldTitle, newTitle));
}

bool RenameAction::undo(const std::shared_ptr<RenameChange>& change)
{
    if (!write(change->id, change->oldTitle, QStringLiteral("undo(_:)")))
        return false;
    // The record holds both titles, so the same object can move between the two lists: undo writes
    // the old title, redo the new one.
    _changes->redos.append(change);
    return true;
}

bool RenameAction::redo(const std::shared_ptr<RenameChange>& change)
{
    if (!write(change->id, change->newTitle, QStringLiteral("redo(_:)")))
        return false;
    _changes->undos.append(change);
    return true;
}

} // namespace quenlark
