/*
 * Shows the video list mode as two check boxes, one per case, and applies a press at once. A click
 * slot passes its own box and the other one to choose(), and only a true answer leads on to
 * setMode(), which stores the mode and then refreshes what depends on it.
 */
#include "settings/VideoSettings.h"

#include "player/VideoController.h"
#include "settings/FooterOptions.h"
#include "shared/Settings.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

#include <common/Views.h>

namespace quenlark {

VideoSettings::VideoSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("Videos"))),
      showAll(makeCheckBox(QStringLiteral("Show all videos (watched & unwatched)"))),
      showUnwatched(makeCheckBox(QStringLiteral("Show only unwatched videos")))
{
}

void VideoSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    layoutRows({{titleLabel, titleGap}, {showAll, firstGap}, {showUnwatched, itemGap}});
    // setChecked() does not emit clicked, so filling in the stored mode here writes nothing back.
    showAll->setChecked(videoListMode == VideoListMode::all);
    showUnwatched->setChecked(videoListMode == VideoListMode::unwached);
    connect(showAll, &QAbstractButton::clicked, this, &VideoSettings::showAllClick);
    connect(showUnwatched, &QAbstractButton::clicked, this, &VideoSettings::showUnwatchedClick);
}

void VideoSettings::showAllClick()
{
    if (choose(showAll, {showUnwatched}))
        setMode(VideoListMode::all);
}

void VideoSettings::showUnwatchedClick()
{
    if (choose(showUnwatched, {showAll}))
        setMode(VideoListMode::unwached);
}

// The footer's option names the mode a press switches to, so it follows the change too.
void VideoSettings::setMode(VideoListMode mode)
{
    // Stored before the reload, so code that reads the setting from here on gets the new mode.
    videoListMode = mode;
    if (auto* videos = Common::Views::resolve<VideoController>())
        videos->reloadVideos();
    refreshFooterOptions();
}

} // namespace quenlark
