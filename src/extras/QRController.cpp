#include "extras/QRController.h"

#include "toolkit/KeyCode.h"
#include "toolkit/Window.h"

#include <QKeyEvent>

namespace quenlark {

void QRController::close()
{
    if (Window* window = viewWindow())
        window->close();
}

bool QRController::eventFilter(QObject* watched, QEvent* event)
{
    // On release, not on press: the window must not vanish under a held key.
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat() && KeyCode::of(key) == KeyCode::escape)
            close();
        return true;
    }
    return QRControllerBase::eventFilter(watched, event);
}

} // namespace quenlark
