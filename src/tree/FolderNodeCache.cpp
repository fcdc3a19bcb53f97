/*
 * Loads one folder's active child folders, sorted by title, but only when beginRequest accepts the
 * new id.
 */
#include "tree/FolderNodeCache.h"

namespace quenlark {

void FolderNodeCache::set(const QString& id)
{
    if (!beginRequest(this->id, id))
        return;
    fill(QStringLiteral("Quenlark/FolderNodeCache"), QStringLiteral("set(id:)"),
         [&] { return makeNodes(_repository->folders.get(id, Data::Sort::title, Data::State::active)); });
}

} // namespace quenlark
