#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class ArchiveWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("ArchiveWindow"), QStringLiteral("ArchiveWindow"), [] { return new ArchiveWindow; });
    }
};

} // namespace quenlark
