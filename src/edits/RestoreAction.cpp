#include "edits/RestoreAction.h"

#include <common/Report.h>
#include <data/Repository.h>
#include <data/Schema.h>

namespace quenlark {

void RestoreAction::restore(const QString& id)
{
    try {
        _repository->channels.remove(id, false);
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/RestoreAction"), QStringLiteral("restore(_:)"));
        return;
    }
    _schema->set();
    reloadOutlines();
}

} // namespace quenlark
