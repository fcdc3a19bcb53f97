/*
 * Puts restored categories and channels back on screen and brings the footer and the badge up to
 * date.
 */
#include "edits/EditRows.h"

#include "core/NotificationManager.h"
#include "edits/MoveAction.h"
#include "edits/OutlineRows.h"
#include "mainwindow/FooterController.h"
#include "shared/TreeState.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/NodeCacheBase.h"

#include <common/Container.h>
#include <common/Views.h>
#include <data/Schema.h>

namespace quenlark {

void EditRows::insertChildren(PlainOutlineView& outline, NodeCacheBase& cache, const OutlineItem& parentItem,
                              const QString& parent, const QStringList& ids)
{
    // Reloading comes first because arrivals() compares the outline with the cache's nodes.
    OutlineRows::reload(cache, parent);
    if (const IndexSet rows = OutlineRows::arrivals(&outline, parentItem, cache.nodes, ids); !rows.isEmpty())
        outline.insertItems(rows, parentItem, PlainOutlineView::Animation::Gap);
}

// The tree must already hold the channels again, since each parent is looked up there. With only
// category A selected, a channel under B is dropped, as is one without a parent.
void EditRows::insertChannelListRows(const QStringList& channels)
{
    auto& schema = Common::Container::resolve<Data::Schema>();
    QStringList shown;
    for (const QString& id : channels)
        if (const std::optional<QString> parent = schema.parent(id); parent && selectedFolders.contains(*parent))
            shown.append(id);
    if (shown.isEmpty())
        return;
    if (ChannelNodeController* list = MoveAction::channelList())
        MoveAction::refillChannelList(*list, shown);
}

// The footer is optional; the badge is refreshed even when there is none.
void EditRows::refreshTotals()
{
    auto& schema = Common::Container::resolve<Data::Schema>();
    if (auto* footer = Common::Views::resolve<FooterController>()) {
        footer->channelCount = schema.channelCount();
        footer->videoCount = schema.videoCount();
        footer->updateCounts();
    }
    NotificationManager::refreshBadge();
}

} // namespace quenlark
