#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The welcome wizard's window, 620 x 520 and centred, holding a WelcomeController.
class WelcomeWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
