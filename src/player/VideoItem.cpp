#include "player/VideoItem.h"

#include "toolkit/Colors.h"
#include "toolkit/TextBox.h"

#include <QLabel>
#include <QLocale>

namespace quenlark {

QString publishedText(const QDateTime& published)
{
    return QLocale().toString(published.toLocalTime().date(), QLocale::ShortFormat);
}

void VideoItem::configure(const Data::Video& shown, const QString& channelTitle)
{
    // A row kept from before an appearance change wears the old colours.
    if (colorsDark != Colors::isDark())
        updateColors();
    const bool sameVideo = video && video->id == shown.id;
    video = shown;
    titleLabel->setText(shown.title);
    publishedLabel->setText(publishedText(shown.published));
    channelLabel->setText(channelTitle);
    durationLabel->text = shown.duration;
    durationLabel->textField()->setText(shown.duration);
    // An empty box would be a black smudge on the picture.
    durationLabel->setHidden(shown.duration.isEmpty());
    watchedLabel->setHidden(!shown.watched);
    // Never the image of another video, not even for a moment.
    if (!sameVideo)
        thumbnailView->setImage({});
    fetchThumbnail(shown.id);
}

void VideoItem::videoButtonClick()
{
    if (videoButtonAction)
        videoButtonAction(this);
}

void VideoItem::videoWheelClick()
{
    if (videoWheelAction)
        videoWheelAction(this);
}

void VideoItem::channelClick()
{
    if (channelAction)
        channelAction(this);
}

} // namespace quenlark
