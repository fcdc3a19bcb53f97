/*
 * Runs an update check and picks the dialog that matches its result. A newer release takes
 * precedence; the other two dialogs appear only for a check the user asked for.
 */
#include "extras/Update.h"
#include "extras/UpdateChecker.h"
#include "extras/UpdateDialogs.h"

#include "toolkit/Dialogs.h"

#include <common/Links.h>

#include <QDesktopServices>
#include <QUrl>

namespace quenlark {

void Update::check(bool userInitiated)
{
    // The temporary checker is gone before a network answer arrives, so the callback captures
    // nothing but the flag, by value.
    UpdateChecker().check(userInitiated, [userInitiated](const UpdateChecker::Result& result) {
        if (result.newer) {
            UpdateNewDialog alert;
            Dialogs::runModal(alert);
            const QUrl events(Common::Links::appEvents());
            if (alert.chosenButton() == 0 && events.isValid())
                QDesktopServices::openUrl(events);
        } else if (userInitiated && !result.failure.isEmpty()) {
            UpdateFailedDialog alert(result.failure);
            Dialogs::runModal(alert);
        } else if (userInitiated) {
            UpdateLatestDialog alert;
            Dialogs::runModal(alert);
        }
    });
}

} // namespace quenlark
