#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class DownloadWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("DownloadWindow"), QStringLiteral("DownloadWindow"), [] { return new DownloadWindow; });
    }
};

} // namespace quenlark
