/*
 * Prepares the main window once it has loaded: size and position first, then the appearance
 * connection and the delayed update check, and the base class's own load step last.
 */
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainController.h"

#include "extras/Update.h"
#include "shared/Settings.h"
#include "toolkit/Appearance.h"
#include "toolkit/AppearanceChangeable.h"
#include "toolkit/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace quenlark {

void MainWindow::registerStoryboard()
{
    WindowFactory::registerWindow<MainWindow, MainController>(QStringLiteral("MainWindow"), QStringLiteral("MainWindow"));
}

void MainWindow::windowDidLoad()
{
    Window* main = window();
    main->setMinimumSize(minimumSize);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Zoomed means the whole screen area at normal window state, not full-screen mode. Without a
    // primary screen the start size applies.
    if (startupPosition == StartupPosition::zoomed && screen) {
        main->setContentSize(screen->geometry().size());
        main->move(screen->geometry().topLeft());
    } else {
        main->setContentSize(startSize);
        main->center();
    }
    // The handle is kept so that stopObservingAppearance() can cut this connection while the
    // window still lives.
    _appearance = connect(&AppearanceService::shared(), &AppearanceService::changed, this,
                          [] { AppearanceChangeable::notifyAll(); });
    scheduleUpdateCheck();
    WindowController::windowDidLoad();
}

void MainWindow::scheduleUpdateCheck()
{
    // Not tied to this window: a window closed meanwhile still gets its check.
    QTimer::singleShot(updateCheckDelayMsecs, QCoreApplication::instance(), [] { Update().check(false); });
}

void MainWindow::stopObservingAppearance()
{
    disconnect(_appearance);
}

} // namespace quenlark
