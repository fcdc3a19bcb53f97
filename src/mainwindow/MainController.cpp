#include "mainwindow/MainController.h"

#include "core/LaunchTime.h"
#include "core/NotificationManager.h"
#include "core/Settings.h"

namespace quenlark {

void MainController::viewDidAppear()
{
    MainControllerBase::viewDidAppear();
    NotificationManager::center().getNotificationSettings([](const NotificationSettings& settings) {
        if (showDockBadge)
            NotificationManager::showBadge(settings);
        else
            NotificationManager::clearBadge(settings);
    });
    measureStartupTime();
}

} // namespace quenlark
