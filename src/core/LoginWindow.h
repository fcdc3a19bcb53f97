#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The sign-in window: 320 x 500, without a title bar (its own close button and a drag
// anywhere on its background take the title bar's place), holding a LoginController.
class LoginWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
