/*
 * Registers a builder for the frameless sign-in window with a LoginController as its content;
 * windowDidLoad() then fixes the window's size, centres it and brings it to the front.
 */
#include "core/LoginWindow.h"
#include "core/LoginController.h"

namespace quenlark {

void LoginWindow::registerStoryboard()
{
    WindowFactory::registerWindow(QStringLiteral("LoginWindow"), QStringLiteral("LoginWindow"), [] {
        auto* controller = new LoginWindow;
        auto* window = new Window;
        window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window->setWindowTitle(QStringLiteral("Quenlark"));
        window->setContentViewController(new LoginController);
        controller->setWindow(window);
        return controller;
    });
}

void LoginWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    Window* w = window();
    if (!w)
        return;
    w->setContentSize(QSize(320, 500));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    w->setFixedSize(320, 500);
    w->center();
    w->makeKeyAndOrderFront();
}

} // namespace quenlark
