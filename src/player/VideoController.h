#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

// Stand-in for the video list's controller: the outlines ask it to show the videos of
// `selectedChannels` after a selection change.
class VideoControllerBase : public ViewController {
public:
    using ViewController::ViewController;
    virtual void reloadVideos() {}
};

class VideoController : public VideoControllerBase {
public:
    using VideoControllerBase::VideoControllerBase;
};

} // namespace quenlark
