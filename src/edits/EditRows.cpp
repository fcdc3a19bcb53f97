#include "edits/EditRows.h"

#include "core/NotificationManager.h"
#include "mainwindow/FooterController.h"
#include "shared/TreeState.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/ChannelNodeController.h"
#include "tree/LiveOutlines.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeHelperBase.h"

#include <common/Container.h>
#include <common/Views.h>
#include <data/Schema.h>

namespace quenlark {

OutlineItem EditRows::rowOf(const NodeHelperBase& helper, const QString& id)
{
    const QList<NodePtr> nodes = helper.findNodes({id});
    return nodes.isEmpty() ? OutlineItem() : OutlineItem(nodes.first());
}

IndexSet EditRows::positions(const QList<NodePtr>& nodes, const QStringList& ids)
{
    IndexSet result;
    for (const QString& id : ids) {
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (nodes[i]->id == id) {
                result.add(int(i));
                break;
            }
        }
    }
    return result;
}

bool EditRows::isSearching(const PlainOutlineView* outline)
{
    for (EditableNodeController* controller : Common::Views::get<EditableNodeController>())
        if (controller->helper() && controller->helper()->nodeView == outline)
            return controller->isSearching();
    return false;
}

void EditRows::insertChannelListRows(const QStringList& channels)
{
    ChannelNodeController* list = liveOutlines().channels;
    if (channels.isEmpty() || !list || list->isSearching())
        return;
    NodeCacheBase* cache = list->cache();
    PlainOutlineView* outline = list->helper() ? list->helper()->nodeView.data() : nullptr;
    if (!cache || !outline)
        return;
    cache->reset();
    cache->set(selectedFolders);
    if (const IndexSet rows = positions(cache->nodes, channels); !rows.isEmpty())
        outline->insertItems(rows, OutlineItem(), PlainOutlineView::Animation::Gap);
}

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
