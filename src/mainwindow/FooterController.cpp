/*
 * Fills the footer's labels and turns mouse events into commands. viewDidLoad reads both counts
 * from the schema and puts an event filter on the footer's view; viewDidAppear adds the filter to
 * the option labels. Enter and leave are handled on the label itself, presses and releases on the
 * view, where labelsAt finds the labels under the pointer. The option texts are derived from the
 * shared settings, so updateOptions has to run again after one of them changes.
 */
#include "mainwindow/FooterController.h"
#include "mainwindow/CommandPalette.h"

#include "shared/Settings.h"
#include "toolkit/NSLabel.h"

#include <data/Schema.h>

#include <QMouseEvent>
#include <QWidget>

namespace quenlark {

void FooterController::viewDidLoad()
{
    FooterConrollerBase::viewDidLoad();
    // Read from the schema once; updateCounts later shows whatever the two fields hold.
    videoCount = _schema->videoCount();
    channelCount = _schema->channelCount();
    updateCounts();
    updateOptions();
    view()->installEventFilter(this);
}

void FooterController::viewDidAppear()
{
    FooterConrollerBase::viewDidAppear();
    for (NSLabel* label : {channelDisplayLabel, videoDisplayLabel, channelSortLabel, layoutLabel})
        installTrackingArea(label);
}

void FooterController::installTrackingArea(NSLabel* label)
{
    // The view can appear more than once; the label still carries this filter a single time.
    label->removeEventFilter(this);
    label->installEventFilter(this);
}

void FooterController::showProgress(const QString& text, int value)
{
    progressLabel->setText(text + QStringLiteral(" - ") + QString::number(value) + QStringLiteral("%"));
}

void FooterController::updateCounts()
{
    // Zero takes the singular too: no channels and 5 videos read "Subscription: 0 | Videos: 5".
    const QString channels = channelCount < 2 ? QStringLiteral("Subscription: ") : QStringLiteral("Subscriptions: ");
    const QString videos = videoCount < 2 ? QStringLiteral("Video: ") : QStringLiteral("Videos: ");
    countLabel->setText(channels + QString::number(channelCount) + QStringLiteral(" | ") + videos
                        + QString::number(videoCount));
}

void FooterController::updateOptions()
{
    // These three tests must stay in step with those in mouseDown. In the double layout the text
    // reads "Layout: TRIPLE", and a press finds the layout is not triple and calls
    // tripleWindowLayout.
    channelSortLabel->setText(channelSort == ChannelSortMode::title ? QStringLiteral("Sort Channels: SUBSCRIBED")
                                                                    : QStringLiteral("Sort Channels: TITLE"));
    videoDisplayLabel->setText(videoListMode == VideoListMode::unwached ? QStringLiteral("Videos: ALL")
                                                                        : QStringLiteral("Videos: UNWATCHED"));
    layoutLabel->setText(windowLayout == WindowLayout::double_ ? QStringLiteral("Layout: TRIPLE")
                                                               : QStringLiteral("Layout: DOUBLE"));
}

QList<NSLabel*> FooterController::labelsAt(const QPoint& position) const
{
    QList<NSLabel*> hit;
    for (NSLabel* label : {videoDisplayLabel, channelDisplayLabel, channelSortLabel, layoutLabel})
        if (label->geometry().contains(position))
            hit.append(label);
    return hit;
}

void FooterController::mouseDown(const QPoint& position)
{
    // The hits are gathered before the first command runs, so a label that changes its width with
    // a new text does not alter them.
    for (NSLabel* label : labelsAt(position)) {
        label->setTextColor(restColor());
        CommandPalette& palette = CommandPalette::shared();
        if (label == videoDisplayLabel) {
            if (videoListMode == VideoListMode::unwached)
                palette.showAllVideos();
            else
                palette.showUnwatchedVideos();
        } else if (label == channelSortLabel) {
            if (channelSort == ChannelSortMode::subscribed)
                palette.sortChannelsByTitle();
            else
                palette.sortChannelsByDate();
        } else if (label == layoutLabel) {
            if (windowLayout == WindowLayout::triple)
                palette.doubleWindowLayout();
            else
                palette.tripleWindowLayout();
        } else {
            // Only the channel display label gets here: its geometry can match although it is
            // hidden, and it has no command.
            continue;
        }
        updateOptions();
    }
}

void FooterController::mouseUp(const QPoint& position)
{
    // The pointer is still over the label, so the hover colour replaces the rest colour that
    // mouseDown set.
    for (NSLabel* label : labelsAt(position))
        label->setTextColor(hoverColor());
}

bool FooterController::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<NSLabel*>(watched);
    if (label && label != countLabel && label != progressLabel) {
        if (event->type() == QEvent::Enter) {
            label->setCursor(Qt::PointingHandCursor);
            label->setTextColor(hoverColor());
        } else if (event->type() == QEvent::Leave) {
            label->unsetCursor();
            label->setTextColor(restColor());
        }
    }
    // Presses on a label pass up to the footer's view, where they are tested against the labels.
    if (isViewLoaded() && watched == view()) {
        // The position is relative to the footer's view, which is the labels' parent, so labelsAt
        // can compare it with their geometry directly.
        if (event->type() == QEvent::MouseButtonPress)
            mouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease)
            mouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
    }
    return FooterConrollerBase::eventFilter(watched, event);
}

} // namespace quenlark
