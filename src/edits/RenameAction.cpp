#include "edits/RenameAction.h"

#include "shared/Changes.h"

#include <common/Report.h>
#include <data/Repository.h>

namespace quenlark {

void RenameAction::rename() {}

bool RenameAction::write(const QString& id, const QString& title, const QString& function)
{
    try {
        _repository->folders.rename(id, title);
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/RenameAction"), function);
        return false;
    }
    reloadOutlines();
    return true;
}

bool RenameAction::undo(const std::shared_ptr<RenameChange>& change)
{
    if (!write(change->id, change->oldTitle, QStringLiteral("undo(_:)")))
        return false;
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
