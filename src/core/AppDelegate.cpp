#include "core/AppDelegate.h"
#include "core/Authentication.h"
#include "core/ChannelActivity.h"
#include "core/LaunchTime.h"
#include "core/LifeCycle.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "shared/Settings.h"
#include "core/Storyboards.h"
#include "core/ThumbnailOptions.h"
#include "core/Windows.h"
#include "shared/Changes.h"
#include "toolkit/Dialogs.h"

#include <auth/Settings.h>
#include <services/Settings.h>
#include <common/Container.h>
#include <common/Dispatch.h>
#include <common/Store.h>
#include <data/Repository.h>
#include <data/Schema.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace quenlark {

AppDelegate::AppDelegate()
{
    detail::recordLaunchTime();
    registerDefaultSettings();
    Common::Store::registerDefaults(Auth::Settings::defaults());
    Common::Store::registerDefaults(::Services::Settings::defaults());
    applyThumbnailOptions();
    registerStoryboards();

    using Common::Container;
    Container::registerType<ChannelActivity>();
    Container::registerType<Authentication>();
    Container::registerType<ServiceTimer>();
    Container::registerType<Data::Repository>();
    Container::registerType<LifeCycle>();
    Container::registerType<Services>();
    Container::registerType<Changes>();
    Container::registerType<Windows>();
    Container::registerType<Dialogs>();
    Container::registerType<Data::Schema>();

    // The sign-in's loopback listener stands in for the browser handing its return address to
    // the application.
    Container::resolve<Authentication>().auth.login.setRedirectHandler([self = QPointer(this)](const QUrl& url) {
        Common::Dispatch::main([self, url] {
            if (self)
                self->open({url});
        });
    });
}

void AppDelegate::applicationDidFinishLaunching()
{
    Common::Container::resolve<LifeCycle>().start();
}

void AppDelegate::applicationWillTerminate()
{
    Common::Container::resolve<LifeCycle>().stop();
}

void AppDelegate::open(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    Common::Container::resolve<Authentication>().proceed(urls.first());
}

void AppDelegate::install(QApplication& application)
{
    // Qt's own quit-on-last-window posts its quit and would also end a sign-out, which closes
    // the main window just before it shows the sign-in window.
    application.setQuitOnLastWindowClosed(false);
    connect(&application, &QGuiApplication::lastWindowClosed, this, &AppDelegate::lastWindowClosed);
    connect(&application, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
    QTimer::singleShot(0, this, &AppDelegate::applicationDidFinishLaunching);
}

void AppDelegate::lastWindowClosed()
{
    if (!applicationShouldTerminateAfterLastWindowClosed())
        return;
    // Decided once the current work is done, when no window has been opened in its place and
    // no sign-out is under way, which opens the sign-in window when it ends.
    QTimer::singleShot(0, this, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isWindow() && widget->isVisible())
                return;
        if (Common::Container::resolve<Authentication>().isSigningOut())
            return;
        QCoreApplication::quit();
    });
}

int runApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("Quenlark"));
    QApplication::setDesktopFileName(QStringLiteral("quenlark"));

    AppDelegate delegate;
    appDelegate = &delegate;
    delegate.install(application);
    const int status = application.exec();
    // The shared services go while the application, the delegate and the registries they
    // leave in their destructors still exist, not among the statics at exit.
    Common::Container::reset();
    appDelegate = nullptr;
    return status;
}

} // namespace quenlark
