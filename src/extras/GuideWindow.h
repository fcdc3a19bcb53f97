#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The sign-in guide window: 400 x 650 at the lower left corner of the screen, holding a
// GuideController.
class GuideWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quenlark
