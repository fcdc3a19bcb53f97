#pragma once

#include "edits/ActionBase.h"

namespace quenlark {

class RenameChange;

// Renames the first target category.
// Stand-in: the rename dialog is not built yet, so rename() opens nothing; undo and redo write
// the recorded titles.
class RenameAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    void rename();
    bool undo(const std::shared_ptr<RenameChange>& change);
    bool redo(const std::shared_ptr<RenameChange>& change);

private:
    bool write(const QString& id, const QString& title, const QString& function);
};

} // namespace quenlark
