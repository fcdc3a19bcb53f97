#pragma once

#include "toolkit/ViewController.h"

#include <services/ServiceType.h>

namespace quenlark {

class ProgressBar;

// Stand-in for the main window's thin download strip: its height constraint is 4 while it shows
// and 0 while it is hidden.
class ProgressController : public ViewController {
    Q_OBJECT
public:
    static constexpr int shownHeight = 4;

    ProgressController();
    ~ProgressController() override;

    ProgressBar* const progressBar;

    // A service has started: the bar back to 0; the strip shows for the subscription service
    // while "showProgress" and "showFooter" are both on.
    void reset(::Services::ServiceType type);
    // Sets the strip's height constraint.
    void setShown(bool shown);
    bool isShown();

protected:
    void viewDidLoad() override;

private:
    QPointer<QWidget> _holder;
};

} // namespace quenlark
