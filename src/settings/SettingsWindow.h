#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The settings window: 500 x 450, titled "Quenlark Settings", holding a SettingsController.
class SettingsWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
