#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class CreateWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("CreateWindow"), QStringLiteral("CreateWindow"), [] { return new CreateWindow; });
    }
};

} // namespace quenlark
