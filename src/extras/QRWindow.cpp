/*
 * Registers the QR window together with its controller and, once the window has loaded, prepares
 * its keyboard handling, title and size.
 */
#include "extras/QRWindow.h"
#include "extras/QRController.h"
#include "extras/WindowSetup.h"

namespace quenlark {

void QRWindow::registerStoryboard()
{
    WindowFactory::registerWindow<QRWindow, QRController>(QStringLiteral("QRWindow"), QStringLiteral("QRWindow"));
}

void QRWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    Window* w = window();
    if (!w)
        return;
    w->setFocusPolicy(Qt::StrongFocus);
    // An event filter sees the window's events before the window itself handles them.
    if (ViewController* content = w->contentViewController())
        w->installEventFilter(content);
    centreWindow(w, QStringLiteral("QR Code"), QSize(330, 363));
}

} // namespace quenlark
