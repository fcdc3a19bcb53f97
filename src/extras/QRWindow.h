#pragma once

#include "toolkit/WindowFactory.h"

namespace quenlark {

// The QR window, content 330 x 363 and centred: 15 above the code, the 300 of the code, 9, the
// 30 of "Close" and 9 below it. Its content is a QRController, which also hears the window's keys.
class QRWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

protected:
    void windowDidLoad() override;
};

} // namespace quenlark
