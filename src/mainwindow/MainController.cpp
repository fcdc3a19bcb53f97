/*
 * Runs the start-up tasks on the first appearance of the view. Depending on the settings and the
 * unwatched count, it marks everything watched at once, asks first, or goes straight to the
 * download step; the first two paths reach that step as well. markAllWatched does the marking for
 * both, writing to the repository before it touches the counters, the list and the footer.
 */
#include "mainwindow/MainController.h"

#include "core/LaunchTime.h"
#include "core/NotificationManager.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "mainwindow/FooterController.h"
#include "player/VideoController.h"
#include "player/VideoItem.h"
#include "shared/Settings.h"
#include "toolkit/Dialogs.h"
#include "toolkit/TextBox.h"
#include "tree/LiveOutlines.h"

#include <common/Report.h>
#include <common/Views.h>
#include <data/Repository.h>
#include <data/Schema.h>

#include <QPointer>
#include <QTimer>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/MainController");
}

void MainController::viewDidAppear()
{
    MainControllerBase::viewDidAppear();
    // A window shown again after being minimised is no new start.
    if (_started)
        return;
    _started = true;
    const int unwatched = _schema->videoCount();
    // Marking without a question wins when both settings are on, and with no unwatched videos
    // neither applies. The namespace prefix is needed because member functions of the same names
    // would hide the settings.
    if (unwatched > 0 && quenlark::autoMarkWatchedStartup)
        autoMarkWatchedStartup();
    else if (unwatched > 0 && quenlark::askMarkWatchedStartup)
        scheduleAskMarkWatched();
    else
        startupDownload();
    // Comes after the automatic marking, so the badge is set from the lowered count.
    badgeStep();
    measureStartupTime();
}

void MainController::autoMarkWatchedStartup()
{
    markAllWatched(QStringLiteral("autoMarkWatchedStartup()"));
    startupDownload();
}

void MainController::scheduleAskMarkWatched()
{
    QTimer::singleShot(askDelayMsecs, this, [self = QPointer<MainController>(this)] {
        if (self)
            self->askMarkWatchedStartup();
    });
}

void MainController::askMarkWatchedStartup()
{
    // The badge step ran before the question; a marking now brings it to the new total.
    if (Dialogs::confirmMarkAll() && markAllWatched(QStringLiteral("askMarkWatchedStartup()")))
        NotificationManager::refreshBadge();
    startupDownload();
}

bool MainController::markAllWatched(const QString& function)
{
    try {
        // The write comes first: if it throws, the method returns before the counters or the
        // screen have changed.
        _repository->videos.setWatched(true);
    } catch (const std::exception& error) {
        Common::report(error, file, function);
        return false;
    }
    _schema->decrease();
    refreshVisibleCounts(liveOutlines().all());
    // The list and the footer are each updated only if they can be resolved; without them the
    // marking still counts as done.
    if (auto* videos = Common::Views::resolve<VideoController>()) {
        for (VideoItem* item : videos->visibleItems()) {
            if (item->video)
                item->video->watched = true;
            item->watchedLabel->setHidden(false);
        }
        videos->videoCache.markAllWatched();
    }
    if (auto* footer = Common::Views::resolve<FooterController>()) {
        // Has to follow the schema's decrease above, or the footer would show the old total.
        footer->videoCount = _schema->videoCount();
        footer->updateCounts();
    }
    return true;
}

void MainController::startupDownload()
{
    if (!autoStartupDownload)
        return;
    _serviceTimer->restart();
    _services->start(false);
}

void MainController::badgeStep()
{
    NotificationManager::center().getNotificationSettings([](const NotificationSettings& settings) {
        // The setting is read when the answer arrives, not when the request is made.
        if (showDockBadge)
            NotificationManager::showBadge(settings);
        else
            NotificationManager::clearBadge(settings);
    });
}

} // namespace quenlark
