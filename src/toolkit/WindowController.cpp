#include "toolkit/WindowController.h"

#include "toolkit/Window.h"

namespace quenlark {

WindowController::WindowController(QObject* parent) : QObject(parent) {}

WindowController::~WindowController()
{
    // The window may be in the middle of closing (its delegate releasing this controller), so it
    // is hidden now and deleted from the event loop.
    if (auto* window = _window.data()) {
        window->setDelegate(nullptr);
        window->hide();
        window->deleteLater();
    }
}

Window* WindowController::window()
{
    if (!_loaded && !_loading) {
        _loading = true;
        if (!_window)
            loadWindow();
        if (!_window)
            setWindow(new Window);
        _loaded = true;
        _loading = false;
        windowDidLoad();
    }
    return _window;
}

ViewController* WindowController::contentViewController()
{
    auto* w = window();
    return w ? w->contentViewController() : nullptr;
}

void WindowController::showWindow()
{
    if (auto* w = window())
        w->makeKeyAndOrderFront();
}

void WindowController::close()
{
    if (auto* w = window())
        w->close();
}

void WindowController::loadWindow()
{
    setWindow(new Window);
}

void WindowController::setWindow(Window* window)
{
    if (_window == window)
        return;
    if (_window)
        _window->deleteLater();
    _window = window;
}

} // namespace quenlark
