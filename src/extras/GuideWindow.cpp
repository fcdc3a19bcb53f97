#include "extras/GuideWindow.h"
#include "extras/GuideController.h"

#include <QScreen>

namespace quenlark {

void GuideWindow::registerStoryboard()
{
    WindowFactory::registerWindow<GuideWindow, GuideController>(QStringLiteral("GuideWindow"), QStringLiteral("GuideWindow"));
}

void GuideWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    Window* w = window();
    if (!w)
        return;
    w->setWindowTitle(QStringLiteral("Sign-in Guide"));
    w->setContentSize(QSize(400, 650));
    // Whatever the main window's position: the frame's lower left corner on the screen's.
    if (const QScreen* screen = w->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize frame = w->frameGeometry().size();
        w->move(area.left(), area.bottom() + 1 - frame.height());
    }
}

} // namespace quenlark
