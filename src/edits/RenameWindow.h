#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class RenameWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("RenameWindow"), QStringLiteral("RenameWindow"), [] { return new RenameWindow; });
    }
};

} // namespace quenlark
