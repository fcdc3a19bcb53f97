#include "mainwindow/MainWindow.h"
#include "mainwindow/MainController.h"

#include "toolkit/Appearance.h"
#include "toolkit/AppearanceChangeable.h"

namespace quenlark {

void MainWindow::registerStoryboard()
{
    WindowFactory::registerWindow<MainWindow, MainController>(QStringLiteral("MainWindow"), QStringLiteral("MainWindow"));
}

void MainWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    window()->resize(1100, 700);
    _appearance = connect(&AppearanceService::shared(), &AppearanceService::changed, this,
                          [] { AppearanceChangeable::notifyAll(); });
}

void MainWindow::stopObservingAppearance()
{
    disconnect(_appearance);
}

} // namespace quenlark
