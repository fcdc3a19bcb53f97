#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

// Stand-in for the main window's header: an empty bar of its usual height.
class HeaderController : public ViewController {
    Q_OBJECT
public:
    static constexpr int height = 29;

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
