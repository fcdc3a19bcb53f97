/*
 * Registers the welcome window together with its controller under the name "WelcomeWindow", then
 * titles, sizes and centres it once it has loaded.
 */
#include "extras/WelcomeWindow.h"
#include "extras/WelcomeController.h"
#include "extras/WindowSetup.h"

namespace quenlark {

void WelcomeWindow::registerStoryboard()
{
    WindowFactory::registerWindow<WelcomeWindow, WelcomeController>(QStringLiteral("WelcomeWindow"), QStringLiteral("WelcomeWindow"));
}

void WelcomeWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    centreWindow(window(), QStringLiteral("Welcome to Quenlark"), QSize(620, 520));
}

} // namespace quenlark
