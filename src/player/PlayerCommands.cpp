/*
 * Carries out tab and player commands without state of its own, looking up the target tree or the
 * clipboard at each call.
 */
#include "player/PlayerCommands.h"

#include "shared/Settings.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"

#include <common/Views.h>
#include <common/YouTube.h>

#include <QClipboard>
#include <QGuiApplication>

namespace quenlark {

void PlayerCommands::revealChannel(const QString& channelId)
{
    // The layout alone picks the tree; if that tree is not registered, the other one is not tried.
    if (windowLayout == WindowLayout::double_) {
        if (auto* mixed = Common::Views::resolve<MixedNodeController>())
            mixed->reveal(channelId);
    } else if (auto* folders = Common::Views::resolve<FolderNodeController>()) {
        folders->selectParent(channelId);
    }
}

void PlayerCommands::copyVideoURL(const QString& videoId)
{
    // Both calls below use the default clipboard mode, so a separate mouse selection is left
    // alone.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(Common::YouTube::videoURLString(videoId));
}

} // namespace quenlark
