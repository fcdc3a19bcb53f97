#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class GuideWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("GuideWindow"), QStringLiteral("GuideWindow"), [] { return new GuideWindow; });
    }
};

} // namespace quenlark
