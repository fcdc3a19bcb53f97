/*
 * Registers the settings window and its content controller with the window factory, then titles,
 * sizes and centers the window and brings it to the front once it has loaded.
 */
#include "settings/SettingsWindow.h"

#include "settings/SettingsController.h"

namespace quenlark {

void SettingsWindow::registerStoryboard()
{
    WindowFactory::registerWindow<SettingsWindow, SettingsController>(QStringLiteral("SettingsWindow"),
                                                                      QStringLiteral("SettingsWindow"));
}

void SettingsWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    Window* w = window();
    if (!w)
        return;
    w->setWindowTitle(QStringLiteral("Quenlark Settings"));
    w->setContentSize(QSize(500, 450));
    // Follows the sizing, because the centered position depends on the size.
    w->center();
    w->makeKeyAndOrderFront();
}

} // namespace quenlark
