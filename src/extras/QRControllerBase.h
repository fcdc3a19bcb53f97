#pragma once

#include "toolkit/ViewController.h"

class QLabel;
class QPushButton;

namespace quenlark {

// The QR window's view: a dark backdrop filling the window, the 300 x 300 code and "Close"
// under it. The image stays empty until the window registry sets it.
class QRControllerBase : public ViewController {
    Q_OBJECT
public:
    QRControllerBase();
    ~QRControllerBase() override;

    QWidget* const visualEffectView;
    QPushButton* const closeButton;
    QLabel* const imageView;

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
