/*
 * Gives the edit actions their targets and the ways to refresh the outlines after a change.
 * Targets come from the action's own node helper, while the refreshes go to all live outlines of
 * the current layout, since one edit can change rows or counts in several of them.
 */
#include "edits/ActionBase.h"

#include "shared/Settings.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/ChannelNodeController.h"
#include "tree/LiveOutlines.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeHelperBase.h"
#include "shared/TreeState.h"

#include <common/Views.h>

namespace quenlark {

ActionBase::ActionBase(PlainOutlineView* nodeView, std::shared_ptr<NodeCacheBase> nodeCache,
                       std::shared_ptr<NodeHelperBase> nodeHelper)
    : nodeView(nodeView)
    , nodeCache(std::move(nodeCache))
    , nodeHelper(std::move(nodeHelper))
{
}

ActionBase::~ActionBase() = default;

QList<NodePtr> ActionBase::targetNodes() const
{
    // Without a helper there is nothing to act on, and the empty list makes that a command without
    // targets.
    return nodeHelper ? nodeHelper->clickedOrSelectedNodes() : QList<NodePtr>{};
}

QList<NodePtr> ActionBase::removeTargets() const
{
    QList<NodePtr> targets = targetNodes();
    targets.removeIf([](const NodePtr& node) { return isRootNode(node); });
    return targets;
}

QList<EditableNodeController*> ActionBase::layoutControllers()
{
    return liveOutlines().all();
}

void ActionBase::refreshCounts()
{
    refreshVisibleCounts(layoutControllers());
}

void ActionBase::reloadOutlines()
{
    for (EditableNodeController* controller : layoutControllers()) {
        // An outline whose cache, helper or view is missing is skipped, and the others are still
        // reloaded.
        NodeCacheBase* cache = controller->cache();
        NodeHelperBase* helper = controller->helper();
        if (!cache || !helper || !helper->nodeView)
            continue;
        // Search results are kept: the rows are only drawn again with their new counts.
        if (!controller->isSearching()) {
            // The reset has to come before reloadData(), or the view would be filled from the old
            // nodes. The channel outline shows the channels of the selected folders, so its cache
            // is given that selection again.
            cache->reset();
            if (qobject_cast<ChannelNodeController*>(controller))
                cache->set(selectedFolders);
        }
        helper->nodeView->reloadData();
    }
}

} // namespace quenlark
