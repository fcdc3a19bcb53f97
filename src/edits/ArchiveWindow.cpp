/*
 * Registers the archive window under the name that Windows::loadWindow() forms from "Archive", and
 * gives the window its title, size and place once it has loaded.
 */
#include "edits/ArchiveWindow.h"

#include "edits/ArchiveController.h"

namespace quenlark {

void ArchiveWindow::registerStoryboard()
{
    WindowFactory::registerWindow<ArchiveWindow, ArchiveController>(QStringLiteral("ArchiveWindow"),
                                                                    QStringLiteral("ArchiveWindow"));
}

void ArchiveWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    Window* w = window();
    if (!w)
        return;
    // The size is set before centring, which depends on it.
    w->setWindowTitle(QStringLiteral("Archive"));
    w->setContentSize(QSize(400, 450));
    w->center();
}

} // namespace quenlark
