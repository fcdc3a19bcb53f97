#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class UpdateWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("UpdateWindow"), QStringLiteral("UpdateWindow"), [] { return new UpdateWindow; });
    }
};

} // namespace quenlark
