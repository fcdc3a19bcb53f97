#pragma once

#include <QString>

namespace quenlark {

// Commands that a tab and its web player both offer.
struct PlayerCommands {
    // Selects the channel in the tree of the current layout: revealed in the mixed tree, or its
    // category and then the channel in the three-column layout. Nothing without that tree.
    static void revealChannel(const QString& channelId);
    // Replaces the clipboard's content with the address of the video's page.
    static void copyVideoURL(const QString& videoId);
};

} // namespace quenlark
