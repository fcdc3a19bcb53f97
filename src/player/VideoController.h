#pragma once

#include "player/ChannelCache.h"
#include "toolkit/ViewController.h"

#include <data/Records.h>

#include <QHash>
#include <QList>
#include <QString>

namespace quenlark {

// Stand-in for the video list's controller: the outlines ask it to show the videos of
// `selectedChannels` after a selection change.
class VideoControllerBase : public ViewController {
public:
    using ViewController::ViewController;
    virtual void reloadVideos() {}

    // The rows shown; the stand-in loads none itself.
    QList<Data::Video> videos;
    // The number the "Load new videos..." banner offers; 0 while it is hidden.
    int newVideoCount = 0;
};

class VideoController : public VideoControllerBase {
public:
    using VideoControllerBase::VideoControllerBase;

    ChannelCache channelCache;

    // After a video download: the new videos of the selected channels reload an empty list, or
    // are offered on the banner of a list that shows rows.
    void newVideosFound(const QHash<QString, int>& idCount);
};

} // namespace quenlark
