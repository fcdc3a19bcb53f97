#include "edits/ArchiveWindow.h"

#include "edits/ArchiveController.h"

namespace quenlark {

void ArchiveWindow::registerStoryboard()
{
    WindowFactory::registerWindow(QStringLiteral("ArchiveWindow"), QStringLiteral("ArchiveWindow"), [] {
        auto* controller = new ArchiveWindow;
        auto* window = new Window;
        window->setWindowTitle(QStringLiteral("Archive"));
        window->setContentViewController(new ArchiveController);
        controller->setWindow(window);
        return controller;
    });
}

void ArchiveWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    Window* w = window();
    if (!w)
        return;
    w->setContentSize(QSize(400, 450));
    w->center();
}

} // namespace quenlark
