#include "player/VideoController.h"

#include "shared/TreeState.h"

namespace quenlark {

void VideoController::newVideosFound(const QHash<QString, int>& idCount)
{
    int count = 0;
    for (const QString& id : std::as_const(selectedChannels))
        count += idCount.value(id);
    if (count == 0)
        return;
    if (videos.isEmpty())
        reloadVideos();
    else
        newVideoCount += count;
}

} // namespace quenlark
