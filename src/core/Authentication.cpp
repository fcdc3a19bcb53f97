#include "core/Authentication.h"
#include "core/ChannelActivity.h"
#include "core/DataConnection.h"
#include "core/LoginWindow.h"
#include "core/NotificationManager.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "shared/Settings.h"
#include "core/Windows.h"
#include "shared/Changes.h"
#include "mainwindow/MainWindow.h"
#include "toolkit/Dialogs.h"

#include <common/Dispatch.h>
#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/NotificationCenter.h>
#include <common/Report.h>
#include <data/Schema.h>

#include <QDesktopServices>
#include <QMutex>

namespace quenlark {

namespace {

const QString source = QStringLiteral("Quenlark/Authentication");
const QString defaultUser = QStringLiteral("default");

QMutex browserMutex;
Authentication::Browser& browserSlot()
{
    static Authentication::Browser browser;
    return browser;
}

void openInBrowser(const QUrl& url)
{
    Authentication::Browser browser;
    {
        QMutexLocker lock(&browserMutex);
        browser = browserSlot();
    }
    if (browser)
        browser(url);
    else
        QDesktopServices::openUrl(url);
}

// A value of exactly this type: a number under "id" must not pass as its decimal text.
bool holds(const QVariant& value, QMetaType::Type type)
{
    return value.metaType().id() == type;
}

} // namespace

Authentication::Authentication()
{
    Common::receive(Common::loginFinished, this, [this](const Common::Notification& n) { loginFinished(n); });
    Common::receive(Common::logoutFinished, this, [this](const Common::Notification& n) { logoutFinished(n); });
    Common::receive(Common::displayUserConsent, this, [this](const Common::Notification& n) { displayUserConsent(n); });
}

Authentication::~Authentication()
{
    Common::remove(this);
}

void Authentication::setBrowser(Browser browser)
{
    QMutexLocker lock(&browserMutex);
    browserSlot() = std::move(browser);
}

void Authentication::proceed(const QUrl& url)
{
    auth.login.proceed(url);
}

void Authentication::logout()
{
    _signingOut = true;
    auth.logout.start();
}

void Authentication::onMain(std::function<void()> work)
{
    if (Common::Dispatch::isMain())
        work();
    else
        Common::Dispatch::main(this, std::move(work));
}

void Authentication::loginFinished(const Common::Notification& notification)
{
    // An "error" is the sign-in window's to show.
    const QVariant id = notification.userInfo.value(QStringLiteral("id"));
    if (notification.userInfo.isEmpty() || !holds(id, QMetaType::QString))
        return;
    onMain([this, id = id.toString()] { signIn(id); });
}

void Authentication::signIn(const QString& id)
{
    // Only the sign-in window starts a sign-in; a late or second answer must not swap the open
    // database under a signed-in user.
    if (isUserLoggedIn)
        return;
    // The id becomes a folder name.
    if (!Common::FileSystem::isSafeName(id) || id == defaultUser) {
        Common::report(QStringLiteral("The sign-in named a user id that cannot be used as a folder name."), source,
                       QStringLiteral("loginFinished(_:)"));
        return;
    }

    Common::FileSystem::setUser(id);
    QString reason;
    if (!DataConnection::load(&reason)) {
        // Signed in on a database that is not there would look like an empty account.
        Common::FileSystem::setUser(defaultUser);
        Common::Dispatch::main(this, [reason] {
            Dialogs::showError(QStringLiteral("Your subscriptions could not be opened."), reason);
        });
        return;
    }
    user = id;
    isUserLoggedIn = true;
    Common::Dispatch::main(this, [this] { showMainAfterLogin(); });
}

void Authentication::showMainAfterLogin()
{
    if (showChannelActivity)
        Common::Container::resolve<ChannelActivity>().start();
    auto& windows = _windows.get();
    windows.showMain();
    if (std::shared_ptr<LoginWindow> login = windows.loginWindow) {
        login->close();
        windows.loginWindow = nullptr;
    }
}

void Authentication::logoutFinished(const Common::Notification&)
{
    onMain([this] { signOut(); });
}

void Authentication::signOut()
{
    // The main window goes first: its close writes the open tabs into the file of the user who
    // is still signed in, while the database is still there for the views that close with it.
    auto& windows = _windows.get();
    if (std::shared_ptr<MainWindow> main = windows.mainWindow) {
        main->close();
        windows.mainWindow = nullptr;
    }

    // No download may store a late result once the database is closed.
    _services->cancel();
    _serviceTimer->invalidate();

    auto& changes = _changes.get();
    changes.undos.clear();
    changes.redos.clear();

    Common::Container::resolve<ChannelActivity>().clear();

    NotificationManager::badgeCount = 0;
    NotificationManager::center().getNotificationSettings(
        [](const NotificationSettings& settings) { NotificationManager::clearBadge(settings); });

    DataConnection::close();

    Common::FileSystem::setUser(defaultUser);
    user = defaultUser;
    isUserLoggedIn = false;

    showLoginAfterLogout();
    _signingOut = false;
}

void Authentication::showLoginAfterLogout()
{
    _schema->clear();
    _windows->showLogin();
}

void Authentication::displayUserConsent(const Common::Notification& notification)
{
    const QVariant url = notification.userInfo.value(QStringLiteral("url"));
    if (notification.userInfo.isEmpty() || !holds(url, QMetaType::QUrl))
        return;
    onMain([url = url.toUrl()] { openInBrowser(url); });
}

} // namespace quenlark
