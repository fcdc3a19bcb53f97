#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The download window, 330 x 100 and centred, holding a DownloadController.
class DownloadWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
