#include "tree/FolderNodeCache.h"

#include <common/Report.h>

#include <exception>

namespace quenlark {

void FolderNodeCache::set(const QString& id)
{
    if (id == this->id)
        return;
    beginRequest();
    nodes.clear();
    this->id = id;
    try {
        nodes = makeNodes(_repository->folders.get(id, Data::Sort::title, Data::State::active));
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/FolderNodeCache"), QStringLiteral("set(id:)"));
    }
}

} // namespace quenlark
