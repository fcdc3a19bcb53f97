#include "edits/ActionBase.h"

#include "shared/Settings.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/ChannelNodeController.h"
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
    QList<EditableNodeController*> result;
    if (windowLayout.wrappedValue() == WindowLayout::double_) {
        if (auto* mixed = Common::Views::resolve<MixedNodeController>())
            result.append(mixed);
    } else {
        if (auto* folder = Common::Views::resolve<FolderNodeController>())
            result.append(folder);
        if (auto* channel = Common::Views::resolve<ChannelNodeController>())
            result.append(channel);
    }
    return result;
}

void ActionBase::refreshCounts()
{
    for (EditableNodeController* controller : layoutControllers()) {
        NodeHelperBase* helper = controller->helper();
        if (!helper || !helper->nodeView)
            continue;
        helper->nodeView->enumerateAvailableRowViews([helper](TableRowView* rowView, int) { helper->refreshCount(rowView); });
    }
}

void ActionBase::reloadOutlines()
{
    for (EditableNodeController* controller : layoutControllers()) {
        NodeCacheBase* cache = controller->cache();
        NodeHelperBase* helper = controller->helper();
        if (!cache || !helper || !helper->nodeView)
            continue;
        // Search results are kept: the rows are only drawn again with their new counts.
        if (!controller->isSearching()) {
            cache->reset();
            if (qobject_cast<ChannelNodeController*>(controller))
                cache->set(selectedFolders);
        }
        helper->nodeView->reloadData();
    }
}

} // namespace quenlark
