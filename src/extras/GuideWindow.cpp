#include "extras/GuideWindow.h"
#include "extras/GuideController.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>

namespace quenlark {

namespace {
// Whatever the main window's position: the frame's lower left corner on the screen's.
void placeAtLowerLeft(Window* window)
{
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.left(), area.bottom() + 1 - window->frameGeometry().height());
    }
}
} // namespace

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
    placeAtLowerLeft(w);
    // The frame's height is known only once the window is on screen.
    w->installEventFilter(this);
}

bool GuideWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == window()) {
        watched->removeEventFilter(this);
        QPointer<Window> w = window();
        QTimer::singleShot(0, w, [w] { placeAtLowerLeft(w); });
    }
    return WindowController::eventFilter(watched, event);
}

} // namespace quenlark
