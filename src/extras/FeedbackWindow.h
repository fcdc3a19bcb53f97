#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The "Send Feedback" window; its content is a FeedbackController.
class FeedbackWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
