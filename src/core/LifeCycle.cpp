/*
 * Runs the application's start and its end. The start applies the appearance, then shows the login
 * window, or selects the user's folder, loads the database and shows the main window; a failure on
 * that way leads to an alert and no main window. The end stops downloads and the timer first, then
 * cleans up and closes the database.
 */
#include "core/LifeCycle.h"
#include "core/Authentication.h"
#include "core/ChannelActivity.h"
#include "core/DataConnection.h"
#include "core/NotificationManager.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "shared/Settings.h"
#include "core/Windows.h"
#include "toolkit/Appearance.h"

#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/Report.h>
#include <data/Cleanup.h>
#include <data/Schema.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThreadPool>

namespace quenlark {

// Queued, so it takes effect once the event loop runs; QCoreApplication::quit() called directly
// before exec() would do nothing.
LifeCycle::LifeCycle()
    : quit([] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); })
{
}

void LifeCycle::start()
{
    switch (appearance.wrappedValue()) {
    case Appearance::dark: AppearanceService::shared().setMode(AppearanceMode::dark); break;
    case Appearance::light: AppearanceService::shared().setMode(AppearanceMode::light); break;
    case Appearance::system: break; // follows the desktop
    }

    if (!isUserLoggedIn) {
        _windows->showLogin();
        return;
    }

    // A hand-edited "user" that is no safe folder name must not reach the file system.
    try {
        // Must come before the load, which opens the database of the user set here.
        Common::FileSystem::setUser(user);
    } catch (const Common::Exception& error) {
        Common::report(error, QStringLiteral("Quenlark/LifeCycle"), QStringLiteral("start()"));
        databaseFailed(error.message());
        return;
    }

    QString reason;
    if (!DataConnection::load(&reason)) {
        databaseFailed(reason);
        return;
    }
    if (showChannelActivity)
        _channelActivity->start();
    _windows->showMain();
}

void LifeCycle::databaseFailed(const QString& reason)
{
    QMessageBox alert(QMessageBox::Critical, QStringLiteral("Quenlark"),
                      QStringLiteral("Your subscriptions could not be opened."));
    alert.setObjectName(QStringLiteral("DatabaseAlert"));
    alert.setInformativeText(reason);
    QPushButton* quitButton = alert.addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
    QPushButton* signOut = alert.addButton(QStringLiteral("Sign Out"), QMessageBox::AcceptRole);
    // Enter and Escape both choose Quit, so signing out takes a deliberate choice of its own
    // button.
    alert.setDefaultButton(quitButton);
    alert.setEscapeButton(quitButton);
    alert.exec();

    if (alert.clickedButton() == signOut)
        Common::Container::resolve<Authentication>().logout();
    else
        quit();
}

void LifeCycle::stop()
{
    if (showDockBadge)
        NotificationManager::center().getNotificationSettings(
            [](const NotificationSettings& settings) { NotificationManager::clearBadge(settings); });

    _services->cancel();
    _serviceTimer->invalidate();

    // The wait below covers the whole global thread pool, which also runs the storing of download
    // results, and gives up after 3000 ms.
    Data::Cleanup::start();
    // The clean-up must not hold the process up for long; the database is closed either way so
    // that its write-ahead log is folded back into the file.
    QThreadPool::globalInstance()->waitForDone(cleanupTimeout);
    DataConnection::close();
}

} // namespace quenlark
