#pragma once

#include "extras/UpdateControllerBase.h"

namespace quenlark {

// Fills the update window with the remembered versions and the release notes; skip, later and
// install each close the window.
class UpdateController : public UpdateControllerBase {
    Q_OBJECT
public:
    void handleSkipClick() override;
    void handleLaterClick() override;
    void handleInstallClick() override;

protected:
    void viewDidLoad() override;

private:
    void closeWindow();
};

} // namespace quenlark
