#pragma once

#include "toolkit/ViewController.h"

class QLabel;
class QPushButton;

namespace quenlark {

// Stand-in for the QR window's controller base: the image and the close button.
class QRControllerBase : public ViewController {
    Q_OBJECT
public:
    QLabel* imageView = nullptr;
    QPushButton* closeButton = nullptr;

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
