#pragma once

#include "player/YouTubeControllerBase.h"

#include <data/Records.h>

#include <functional>

namespace quenlark {

// The player pane's controller: the one entry through which the application opens a video, in
// a new tab or in the selected one.
class YouTubeController : public YouTubeControllerBase {
    Q_OBJECT
public:
    using YouTubeControllerBase::YouTubeControllerBase;

    // Opens the video in a new tab, selected only when no tab is; plays the new-tab sound when
    // "playSound" is on.
    void openInNewTab(const Data::Video& video);
    // Shows the video in the selected tab, or in a new selected tab when none is selected.
    void openInCurrentTab(const Data::Video& video);

    // Plays the new-tab sound; nothing when the sound cannot be had. Tests listen in its place.
    static std::function<void()>& playTabOpenSound();
};

} // namespace quenlark
