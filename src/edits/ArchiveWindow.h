#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The archive window: 400 x 450, centred, holding an ArchiveController.
class ArchiveWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
