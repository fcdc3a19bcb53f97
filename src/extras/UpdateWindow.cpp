/*
 * Registers the update window together with its controller under the name "UpdateWindow", then
 * titles, sizes and centres it once it has loaded.
 */
#include "extras/UpdateWindow.h"
#include "extras/UpdateController.h"
#include "extras/WindowSetup.h"

namespace quenlark {

void UpdateWindow::registerStoryboard()
{
    WindowFactory::registerWindow<UpdateWindow, UpdateController>(QStringLiteral("UpdateWindow"), QStringLiteral("UpdateWindow"));
}

void UpdateWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    centreWindow(window(), QStringLiteral("Software Update"), QSize(640, 420));
}

} // namespace quenlark
