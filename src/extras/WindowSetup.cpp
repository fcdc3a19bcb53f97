/*
 * Applies a window's title and content size, then centres it; a null window is ignored.
 */
#include "extras/WindowSetup.h"

#include "toolkit/Window.h"

namespace quenlark {

void centreWindow(Window* window, const QString& title, QSize content)
{
    if (!window)
        return;
    window->setWindowTitle(title);
    window->setContentSize(content);
    // Centring comes last because it depends on the final size.
    window->center();
}

} // namespace quenlark
