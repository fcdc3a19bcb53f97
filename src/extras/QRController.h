#pragma once

#include "extras/QRControllerBase.h"

namespace quenlark {

// Stand-in for the QR window's controller.
class QRController : public QRControllerBase {
    Q_OBJECT
public slots:
    // Closes the controller's window.
    void close();
};

} // namespace quenlark
