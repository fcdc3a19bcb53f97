#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in until the window is built: an empty window under its storyboard name.
class FeedbackWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow(QStringLiteral("FeedbackWindow"), QStringLiteral("FeedbackWindow"), [] { return new FeedbackWindow; });
    }
};

} // namespace quenlark
