/*
 * Registers the rename dialog with RenameController as its content, and sets the window's size
 * before centring it, since the centred position depends on the size.
 */
#include "edits/RenameWindow.h"

#include "edits/RenameController.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"

namespace quenlark {

void RenameWindow::registerStoryboard()
{
    WindowFactory::registerWindow<RenameWindow, RenameController>(QStringLiteral("RenameWindow"), QStringLiteral("RenameWindow"));
}

void RenameWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    window()->setContentSize(QSize(360, 149));
    window()->center();
}

} // namespace quenlark
