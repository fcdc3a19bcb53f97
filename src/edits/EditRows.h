#pragma once

#include "toolkit/lists/IndexSet.h"
#include "toolkit/lists/OutlineItem.h"
#include "tree/Node.h"

#include <QList>
#include <QStringList>

namespace quenlark {

class NodeHelperBase;
class PlainOutlineView;

// Row steps the archiving and restoring actions share. Main thread only.
class EditRows {
public:
    EditRows() = delete;

    // The item of the first row the outline shows whose node has the id; null when none does.
    static OutlineItem rowOf(const NodeHelperBase& helper, const QString& id);
    // The first place of each id among the nodes; ids that are not there are left out.
    static IndexSet positions(const QList<NodePtr>& nodes, const QStringList& ids);
    // Whether the live outline controller showing this outline shows search results: rows are
    // then neither inserted nor reloaded, they appear once the search is cleared.
    static bool isSearching(const PlainOutlineView* outline);
    // Inserts the rows of these (active) channels into the channel list of the three-column
    // layout, where their categories are selected there.
    static void insertChannelListRows(const QStringList& channels);
    // The footer's counts and the Dock badge from the in-memory tree's totals.
    static void refreshTotals();
};

} // namespace quenlark
