#pragma once

#include "mainwindow/MainControllerBase.h"

namespace quenlark {

// Stand-in for the main window's root controller. Each time its view is shown it runs the
// start-up steps that exist so far: the start-up download, the Dock badge, then the start-up
// time.
class MainController : public MainControllerBase {
    Q_OBJECT
protected:
    void viewDidAppear() override;

private:
    // With "autoStartupDownload" on: the periodic timer, then an automatic download.
    static void startupDownload();
};

} // namespace quenlark
