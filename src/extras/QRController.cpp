#include "extras/QRController.h"

#include "toolkit/Window.h"

namespace quenlark {

void QRController::close()
{
    if (Window* window = viewWindow())
        window->close();
}

} // namespace quenlark
