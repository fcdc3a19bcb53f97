#pragma once

#include "toolkit/lists/Pasteboard.h"
#include "tree/Node.h"

#include <QString>
#include <QStringList>

namespace quenlark {

// Application-wide state of the subscription tree; main thread only. Writers always replace
// a list as a whole.

// The channels whose videos the video list shows.
inline QStringList selectedChannels;
// The categories selected in a category-bearing outline (the root id when the root is).
inline QStringList selectedFolders;
// The outline of the three-column layout that was clicked last.
inline FocusedView focusedOutline = FocusedView::none;

// The pasteboard types dragged nodes travel under.
inline const QString folderNode = QStringLiteral("app.quenlark.folderNode");
inline const QString channelNode = QStringLiteral("app.quenlark.channelNode");

// A dragged node: its id under folderNode for a category (and the root), else channelNode.
inline PasteboardItem pasteboardItem(const Node& node)
{
    PasteboardItem item;
    item.setString(node.id, node.type == NodeType::folder ? folderNode : channelNode);
    return item;
}

} // namespace quenlark
