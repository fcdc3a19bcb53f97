#pragma once

#include "mainwindow/WidgetHolder.h"
#include "toolkit/ViewController.h"

namespace quenlark {

class ProgressBar;

// The base of the main window's thin download strip: the bar filling the strip, in the colours
// of the current appearance.
class ProgressControllerBase : public ViewController {
    Q_OBJECT
public:
    ProgressControllerBase();

    ProgressBar* const progressBar;

    void appearanceChanged() override;

protected:
    void viewDidLoad() override;

private:
    WidgetHolder _holder;
};

} // namespace quenlark
