#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The update window, 640 x 420 and centred, holding an UpdateController.
class UpdateWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
