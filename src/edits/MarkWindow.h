#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class MarkWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("MarkWindow"), QStringLiteral("MarkWindow"), [] { return new MarkWindow; });
    }
};

} // namespace quenlark
