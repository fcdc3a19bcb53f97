/*
 * Supplies the update window's text and page, and acts on its three buttons. The versions come
 * from the values remembered by the last check, so that check must have finished before the window
 * loads.
 */
#include "extras/UpdateController.h"
#include "extras/PageLoad.h"
#include "extras/UpdateChecker.h"

#include "core/Windows.h"
#include "shared/Settings.h"
#include "toolkit/NSLabel.h"
#include "toolkit/Window.h"

#include <common/Container.h>
#include <common/Links.h>


namespace quenlark {

void UpdateController::viewDidLoad()
{
    // The base class creates the label and web view used below, so it must run first.
    UpdateControllerBase::viewDidLoad();
    messageLabel->setText(QStringLiteral("Quenlark ") + cachedLatestVersion() + QStringLiteral(" is now available - you have ")
                          + cachedCurrentVersion() + QStringLiteral(" Would you like to download it now?"));
    loadPage(webView, QUrl(Common::Links::changelog()));
}

void UpdateController::handleSkipClick()
{
    // The version is stored as raw text, and UpdateChecker::check() compares it exactly: only that
    // same string is skipped.
    updateSkip = cachedLatestVersion();
    closeWindow();
}

void UpdateController::handleLaterClick()
{
    closeWindow();
}

void UpdateController::handleInstallClick()
{
    Common::Container::resolve<Windows>().showDownload();
    closeWindow();
}

void UpdateController::closeWindow()
{
    if (Window* window = viewWindow())
        window->close();
}

} // namespace quenlark
