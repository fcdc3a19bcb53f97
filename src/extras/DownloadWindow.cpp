/*
 * Registers the download window together with its controller and, when the window loads, gives it
 * its title, its size and its centred position.
 */
#include "extras/DownloadWindow.h"
#include "extras/DownloadController.h"
#include "extras/WindowSetup.h"

namespace quenlark {

void DownloadWindow::registerStoryboard()
{
    WindowFactory::registerWindow<DownloadWindow, DownloadController>(QStringLiteral("DownloadWindow"), QStringLiteral("DownloadWindow"));
}

void DownloadWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    centreWindow(window(), QStringLiteral("Quenlark Update"), QSize(330, 100));
}

} // namespace quenlark
