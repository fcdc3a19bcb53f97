#pragma once

#include "extras/QRController.h"
#include "toolkit/WindowFactory.h"

namespace quenlark {

// Stand-in for the QR window: its content is a QRController.
class QRWindow : public WindowController {
public:
    static void registerStoryboard()
    {
        WindowFactory::registerWindow<QRWindow, QRController>(QStringLiteral("QRWindow"), QStringLiteral("QRWindow"));
    }
};

} // namespace quenlark
