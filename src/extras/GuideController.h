#pragma once

#include "toolkit/ViewController.h"

class QWebEngineView;

namespace quenlark {

// The sign-in section of the guide page, filling the window.
class GuideController : public ViewController {
    Q_OBJECT
public:
    GuideController();
    ~GuideController() override;

    QWebEngineView* const webView;

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
