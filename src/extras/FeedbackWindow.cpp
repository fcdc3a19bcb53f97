/*
 * Registers the feedback window with its controller and, when the window loads, sets the title and
 * the size before centring, which depends on that size.
 */
#include "extras/FeedbackWindow.h"

#include "extras/FeedbackController.h"

namespace quenlark {

void FeedbackWindow::registerStoryboard()
{
    WindowFactory::registerWindow<FeedbackWindow, FeedbackController>(QStringLiteral("FeedbackWindow"), QStringLiteral("FeedbackWindow"));
}

void FeedbackWindow::windowDidLoad()
{
    WindowController::windowDidLoad();
    window()->setWindowTitle(QStringLiteral("Send Feedback"));
    window()->setContentSize(QSize(400, 500));
    window()->center();
}

} // namespace quenlark
