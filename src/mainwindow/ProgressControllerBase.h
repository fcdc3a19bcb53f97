#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

class ProgressBar;

// The base of the main window's thin download strip: the bar filling the strip, in the colours
// of the current appearance.
class ProgressControllerBase : public ViewController {
    Q_OBJECT
public:
    ProgressControllerBase();
    ~ProgressControllerBase() override;

    ProgressBar* const progressBar;

    void appearanceChanged() override;

protected:
    void viewDidLoad() override;

private:
    // Holds the bar until the view takes it.
    QPointer<QWidget> _holder;
};

} // namespace quenlark
