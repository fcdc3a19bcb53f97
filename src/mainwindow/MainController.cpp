#include "mainwindow/MainController.h"

#include "core/LaunchTime.h"
#include "core/NotificationManager.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "shared/Settings.h"

#include <common/Container.h>

#include <QWidget>

namespace quenlark {

void MainController::viewDidAppear()
{
    MainControllerBase::viewDidAppear();
    startupDownload();
    NotificationManager::center().getNotificationSettings([](const NotificationSettings& settings) {
        if (showDockBadge)
            NotificationManager::showBadge(settings);
        else
            NotificationManager::clearBadge(settings);
    });
    measureStartupTime();
}

void MainController::startupDownload()
{
    if (!autoStartupDownload)
        return;
    Common::Container::resolve<ServiceTimer>().restart();
    Common::Container::resolve<Services>().start(false);
}

} // namespace quenlark
