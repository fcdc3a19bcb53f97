#include "core/Authentication.h"
#include "core/DataConnection.h"
#include "core/LoginWindow.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Windows.h"
#include "edits/Changes.h"
#include "mainwindow/MainWindow.h"

#include <common/Dispatch.h>
#include <common/FileSystem.h>
#include <common/NotificationCenter.h>
#include <data/Schema.h>

namespace quenlark {

Authentication::Authentication()
{
    Common::receive(Common::logoutFinished, this, [this](const Common::Notification&) { logoutFinished(); });
}

void Authentication::proceed(const QUrl&)
{
}

void Authentication::logout()
{
    Common::NotificationCenter::post(Common::logoutFinished);
}

void Authentication::logoutFinished()
{
    Common::FileSystem::setUser(QStringLiteral("default"));
    user = QStringLiteral("default");
    isUserLoggedIn = false;

    auto& services = Common::Container::resolve<Services>();
    if (services.subscriptionService)
        services.subscriptionService->cancel();
    if (services.videoService)
        services.videoService->cancel();

    Common::Container::resolve<ServiceTimer>().invalidate();

    auto& changes = Common::Container::resolve<Changes>();
    changes.undos = {};
    changes.redos = {};

    DataConnection::close();

    Common::Dispatch::main(this, [this] { showLoginAfterLogout(); });
}

void Authentication::showLoginAfterLogout()
{
    Common::Container::resolve<Data::Schema>().clear();
    auto& windows = Common::Container::resolve<Windows>();
    if (windows.mainWindow) {
        windows.mainWindow->close();
        windows.mainWindow = nullptr;
    }
    windows.showLogin();
}

} // namespace quenlark
