#pragma once

#include "extras/QRControllerBase.h"

namespace quenlark {

// Closes the QR window from "Close" and when Escape is released.
class QRController : public QRControllerBase {
    Q_OBJECT
public slots:
    // Closes the controller's window.
    void close();

protected:
    // Watches key releases in the view and, once installed there, in the window.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quenlark
