#include "edits/CreateAction.h"

#include "shared/Changes.h"

#include <common/Report.h>
#include <data/Repository.h>
#include <data/Schema.h>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/CreateAction");
}

void CreateAction::create() {}

bool CreateAction::undo(const std::shared_ptr<CreateChange>& change)
{
    try {
        _repository->folders.remove(change->ids, true);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("undo(_:)"));
        return false;
    }
    _schema->set();
    reloadOutlines();
    _changes->redos.append(change);
    return true;
}

bool CreateAction::redo(const std::shared_ptr<CreateChange>& change)
{
    try {
        _repository->folders.remove(change->ids, false);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("redo(_:)"));
        return false;
    }
    _schema->set();
    reloadOutlines();
    _changes->undos.append(change);
    return true;
}

} // namespace quenlark
