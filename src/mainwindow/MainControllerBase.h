#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

class FooterController;
class HeaderController;
class ProgressController;
class ToolbarController;

// Stand-in for the main window's root controller: the toolbar and the header on top of an
// empty pane, the download strip and the footer below it.
class MainControllerBase : public ViewController {
    Q_OBJECT
public:
    MainControllerBase();

    ToolbarController* toolbarController;
    HeaderController* headerController;
    ProgressController* progressController;
    FooterController* footerController;

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
