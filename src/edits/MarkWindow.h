#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The mark-by-time dialog's window: 400 x 291, centred, without title-bar buttons; Escape
// closes it. Its content is a MarkController.
class MarkWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
