/*
 * Picks the outline controllers that belong to the current window layout and redraws the counts in
 * their visible rows. liveOutlines() fills either the mixed pointer or the other two, and the
 * accessors work on that snapshot without asking for the layout again. The refresh functions go
 * from controller to helper to the rows on screen.
 */
#include "tree/LiveOutlines.h"

#include "shared/Settings.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/ChannelNodeController.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeHelperBase.h"

#include <common/Views.h>

namespace quenlark {

LiveOutlines liveOutlines()
{
    LiveOutlines outlines;
    if (windowLayout.wrappedValue() == WindowLayout::triple) {
        outlines.folders = Common::Views::resolve<FolderNodeController>();
        outlines.channels = Common::Views::resolve<ChannelNodeController>();
    } else {
        outlines.mixed = Common::Views::resolve<MixedNodeController>();
    }
    return outlines;
}

QList<EditableNodeController*> LiveOutlines::all() const
{
    QList<EditableNodeController*> result;
    // The casts give the list one element type. The pointers of the other layout are still null
    // and drop out here.
    for (EditableNodeController* outline : {static_cast<EditableNodeController*>(mixed),
                                            static_cast<EditableNodeController*>(folders),
                                            static_cast<EditableNodeController*>(channels)})
        if (outline)
            result.append(outline);
    return result;
}

EditableNodeController* LiveOutlines::channelOutline() const
{
    return mixed ? static_cast<EditableNodeController*>(mixed) : channels;
}

EditableNodeController* LiveOutlines::folderOutline() const
{
    return mixed ? static_cast<EditableNodeController*>(mixed) : folders;
}

void refreshVisibleCounts(EditableNodeController* outline)
{
    NodeHelperBase* helper = outline ? outline->helper() : nullptr;
    // A controller may have no helper yet: the mixed one creates its helper only when its view
    // loads.
    if (!helper || !helper->nodeView)
        return;
    helper->nodeView->enumerateAvailableRowViews([helper](TableRowView* rowView, int) { helper->refreshCount(rowView); });
}

void refreshVisibleCounts(const QList<EditableNodeController*>& outlines)
{
    for (EditableNodeController* outline : outlines)
        refreshVisibleCounts(outline);
}

} // namespace quenlark
