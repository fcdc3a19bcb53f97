#pragma once

#include "toolkit/Window.h"
#include "toolkit/WindowController.h"

#include <QString>
#include <functional>
#include <memory>

namespace quenlark {

// Makes window controllers by the name of the storyboard that describes them and the
// controller's identifier in it. Each subsystem registers its windows at launch; the window
// registry asks for them by name.
class WindowFactory {
public:
    using Maker = std::function<WindowController*()>;

    static void registerWindow(const QString& storyboard, const QString& identifier, Maker maker);

    // Registers Controller whose window's content is a new ContentController.
    template <class Controller, class ContentController>
    static void registerWindow(const QString& storyboard, const QString& identifier)
    {
        registerWindow(storyboard, identifier, [] {
            auto* controller = new Controller;
            auto* window = new Window;
            window->setContentViewController(new ContentController);
            controller->setWindow(window);
            return controller;
        });
    }

    // A new controller with its window loaded (windowDidLoad has run), or nullptr when nothing
    // is registered under these names. Cast with std::dynamic_pointer_cast.
    static std::shared_ptr<WindowController> instantiate(const QString& storyboard, const QString& identifier);
    static bool isRegistered(const QString& storyboard, const QString& identifier);
    static void unregisterAll();
};

} // namespace quenlark
