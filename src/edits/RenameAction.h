#pragma once

#include "edits/ActionBase.h"
#include "edits/RenameController.h"

namespace quenlark {

class RenameChange;

// Renames the first target category through the rename dialog, and undoes and redoes a rename.
// The row keeps its place until its parent's children are next read. Main thread only.
class RenameAction : public ActionBase, public RenameDelegate {
public:
    using ActionBase::ActionBase;

    // Runs the rename dialog modally; returns once it has closed.
    void rename();
    void rename(const QString& id, const QString& oldTitle, const QString& newTitle) override;
    // False when the database refused: nothing changed, and the caller puts the record back.
    bool undo(const std::shared_ptr<RenameChange>& change);
    bool redo(const std::shared_ptr<RenameChange>& change);

private:
    bool write(const QString& id, const QString& title, const QString& function);
    // The title of the category's row and of its node in the cache.
    void updateRow(const QString& id, const QString& title);
};

} // namespace quenlark
