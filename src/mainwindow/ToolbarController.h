#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

// Stand-in for the main window's toolbar: the outlines ask it to enable its buttons again from
// the selection, the cut list and the undo history after their commands.
class ToolbarController : public ViewController {
public:
    using ViewController::ViewController;
    virtual void updateButtons() {}
};

} // namespace quenlark
