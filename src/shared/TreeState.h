#pragma once

#include "shared/NodeType.h"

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

} // namespace quenlark
