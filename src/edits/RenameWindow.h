#pragma once

#include "toolkit/WindowController.h"

namespace quenlark {

// The rename dialog's window: 360 by 149, centred, its content a RenameController.
class RenameWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
