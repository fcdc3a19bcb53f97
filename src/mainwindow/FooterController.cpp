#include "mainwindow/FooterController.h"

#include "toolkit/NSLabel.h"

namespace quenlark {

void FooterController::showProgress(const QString& text, int value)
{
    progressLabel->setText(text + QStringLiteral(" - ") + QString::number(value) + QStringLiteral("%"));
}

void FooterController::updateCounts()
{
    const QString channels = channelCount < 2 ? QStringLiteral("Subscription: ") : QStringLiteral("Subscriptions: ");
    const QString videos = videoCount < 2 ? QStringLiteral("Video: ") : QStringLiteral("Videos: ");
    countLabel->setText(channels + QString::number(channelCount) + QStringLiteral(" | ") + videos
                        + QString::number(videoCount));
}

} // namespace quenlark
