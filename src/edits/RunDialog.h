#pragma once

#include "core/Windows.h"
#include "toolkit/Window.h"

#include <QString>
#include <functional>
#include <memory>

namespace quenlark {

// Loads the dialog "<name>Window" into the registry's field, hands its content controller to
// `fill` when it is a Controller, and runs it modally; returns when it has closed.
template <class WindowClass, class Controller>
void runDialog(Windows& windows, std::shared_ptr<WindowClass>& field, const QString& name,
               const std::function<void(Controller&)>& fill)
{
    field = std::dynamic_pointer_cast<WindowClass>(windows.loadWindow(name));
    // Kept for the whole modal run, though closing empties the registry's field.
    const std::shared_ptr<WindowClass> running = field;
    if (!running || !running->window())
        return;
    Window* window = running->window();
    window->setIdentifier(name);
    window->setDelegate(&windows);
    if (auto* controller = dynamic_cast<Controller*>(window->contentViewController()))
        fill(*controller);
    window->runModal();
}

} // namespace quenlark
