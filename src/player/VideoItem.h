#pragma once

#include "player/VideoItemBase.h"

#include <QPoint>
#include <functional>

namespace quenlark {

// The row as the list hands it out: filled from a video, its presses reported through the
// closures the list sets.
class VideoItem : public VideoItemBase {
    Q_OBJECT
public:
    using VideoItemBase::VideoItemBase;

    std::function<void(VideoItem*)> videoButtonAction;
    std::function<void(VideoItem*)> videoWheelAction;
    std::function<void(VideoItem*)> channelAction;
    std::function<void(VideoItem*, QPoint)> openMenuAction;

    // Shows the video, with the title of its channel ("" when unknown), and starts loading its
    // thumbnail.
    void configure(const Data::Video& video, const QString& channelTitle);

    void videoButtonClick() override;
    void videoWheelClick() override;
    void channelClick() override;
};

// The date a row shows: numeric, in the user's locale and time zone.
QString publishedText(const QDateTime& published);

} // namespace quenlark
