/*
 * Registers the create window together with its controller under one name, and on loading sets the
 * content size before centring, since centring depends on it.
 */
#include "edits/CreateWindow.h"

#include "edits/CreateController.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"

namespace quenlark {

void CreateWindow::registerStoryboard()
{
    WindowFactory::registerWindow<CreateWindow, CreateController>(QStringLiteral("CreateWindow"), QStringLiteral("CreateWindow"));
}

void CreateWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    window()->setContentSize(QSize(360, 167));
    window()->center();
}

} // namespace quenlark
