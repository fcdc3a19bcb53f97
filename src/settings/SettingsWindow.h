#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class SettingsWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("SettingsWindow"), QStringLiteral("SettingsWindow"), [] { return new SettingsWindow; });
    }
};

} // namespace quenlark
