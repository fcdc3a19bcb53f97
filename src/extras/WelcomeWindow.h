#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class WelcomeWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("WelcomeWindow"), QStringLiteral("WelcomeWindow"), [] { return new WelcomeWindow; });
    }
};

} // namespace quenlark
