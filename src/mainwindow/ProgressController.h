#pragma once

#include "mainwindow/ProgressControllerBase.h"

#include <services/ServiceType.h>

namespace quenlark {

// The main window's download strip: its height constraint (made by the root controller) is 4
// while it shows and 0 while it is hidden.
class ProgressController : public ProgressControllerBase {
    Q_OBJECT
public:
    static constexpr int shownHeight = 4;

    // A service has started: the bar back to 0; the strip shows for the subscription service
    // while "showProgress" and "showFooter" are both on.
    void reset(::Services::ServiceType type);
    // Sets the strip's height constraint.
    void setShown(bool shown);
    bool isShown();
};

} // namespace quenlark
