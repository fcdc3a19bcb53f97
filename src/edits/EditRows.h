#pragma once

#include "toolkit/lists/OutlineItem.h"

#include <QString>
#include <QStringList>

namespace quenlark {

class NodeCacheBase;
class PlainOutlineView;

// Steps only the archiving and restoring actions take; the row lookups are the move's
// (OutlineRows). Main thread only.
class EditRows {
public:
    EditRows() = delete;

    // Reloads the cache with the children of `parent` (whose item is `parentItem`) and inserts
    // the rows of those of the (active again) ids that the item does not hold yet.
    static void insertChildren(PlainOutlineView& outline, NodeCacheBase& cache, const OutlineItem& parentItem,
                               const QString& parent, const QStringList& ids);
    // Inserts the rows of these (active again) channels into the channel list of the
    // three-column layout, where their categories are selected there.
    static void insertChannelListRows(const QStringList& channels);
    // The footer's counts and the Dock badge from the in-memory tree's totals.
    static void refreshTotals();
};

} // namespace quenlark
