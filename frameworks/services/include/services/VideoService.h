#pragma once

#include "services/Configs.h"
#include "services/Results.h"
#include "services/Service.h"

#include <memory>

namespace Services {

// Finds the new uploads of the active channels. Each channel's public feed (no quota) shows its
// newest uploads; a channel whose feed fails, or shows only videos never seen before while full,
// is read from its uploads playlist instead, page by page up to the first known video. The new
// ids get their length, tags, description and live state from `videos`, 50 per call. Videos
// shorter than the duration filter, live streams and premieres not yet over are left out (and
// remembered, so that no later run pays for them again until their state changes).
class VideoService : public Service {
public:
    VideoService(std::weak_ptr<ServiceDelegate> delegate, VideoConfig config, std::shared_ptr<VideoResult> result);

    const VideoConfig config;
    const std::shared_ptr<VideoResult> result;
};

} // namespace Services
