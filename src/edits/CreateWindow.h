#pragma once

#include "toolkit/WindowController.h"

namespace quenlark {

// The create dialog's window: 360 by 167, centred, its content a CreateController.
class CreateWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
