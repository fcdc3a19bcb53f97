#pragma once

#include <QList>

namespace quenlark {

class ChannelNodeController;
class EditableNodeController;
class FolderNodeController;
class MixedNodeController;

// The outline controllers the current window layout shows: the mixed tree in two columns, the
// category outline and the channel list in three. An outline of the other layout may still be
// registered while its window closes; it is never among these.
struct LiveOutlines {
    MixedNodeController* mixed = nullptr;
    FolderNodeController* folders = nullptr;
    ChannelNodeController* channels = nullptr;

    QList<EditableNodeController*> all() const;
    // The outline whose rows are channels: the mixed tree or the channel list.
    EditableNodeController* channelOutline() const;
    // The outline whose rows are categories: the mixed tree or the category outline.
    EditableNodeController* folderOutline() const;
};

LiveOutlines liveOutlines();

// Redraws the unwatched counts of the rows on screen, from the tree's counters.
void refreshVisibleCounts(EditableNodeController* outline);
void refreshVisibleCounts(const QList<EditableNodeController*>& outlines);

} // namespace quenlark
