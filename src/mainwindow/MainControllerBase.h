#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

class HeaderController;

// Stand-in for the main window's root controller: the header on top of an empty pane.
class MainControllerBase : public ViewController {
    Q_OBJECT
public:
    MainControllerBase();

    HeaderController* headerController;

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
