#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class LoginWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("LoginWindow"), QStringLiteral("LoginWindow"), [] { return new LoginWindow; });
    }
};

} // namespace quenlark
