/*
 * Adds behaviour to the widgets that the base class builds. The warning is swapped for the sign-in
 * button, which starts the browser sign-in; its outcome comes back as a notification, and an error
 * in it is shown as an alert on the main thread.
 */
#include "core/LoginController.h"
#include "core/Authentication.h"

#include "toolkit/Dialogs.h"
#include "toolkit/ImageButton.h"
#include "toolkit/Window.h"

#include <common/Dispatch.h>
#include <common/NotificationCenter.h>

#include <QLabel>
#include <QPushButton>

namespace quenlark {

LoginController::~LoginController()
{
    // The observer captures this, so it must be gone before the object is.
    Common::remove(this);
}

void LoginController::viewDidLoad()
{
    LoginControllerBase::viewDidLoad();
    Common::receive(Common::loginFinished, this, [this](const Common::Notification& n) { loginFinished(n); });
}

void LoginController::closeClick()
{
    if (Window* window = viewWindow())
        window->close();
}

void LoginController::loginClick()
{
    _authentication->auth.login.start();
}

void LoginController::warningClick()
{
    warningLabel()->setHidden(true);
    warningButton()->setHidden(true);
    loginButton()->setHidden(false);
    privacyLabel()->setHidden(false);
}

void LoginController::loginFinished(const Common::Notification& notification)
{
    const QVariant error = notification.userInfo.value(QStringLiteral("error"));
    // A notification without an error text is not a failure and shows nothing.
    if (notification.userInfo.isEmpty() || error.metaType().id() != QMetaType::QString)
        return;
    // The text is copied into the closure because the notification is only a reference held during
    // this call.
    Common::Dispatch::main(this, [this, text = error.toString()] { showLoginError(text); });
}

void LoginController::showLoginError(const QString& error)
{
    if (Window* window = viewWindow())
        window->makeKeyAndOrderFront();
    // Google's word for the permission the user left unchecked.
    if (error.contains(QStringLiteral("scope"), Qt::CaseSensitive))
        Dialogs::showAuthenticationError();
    else
        Dialogs::showError(QStringLiteral("YouTube Authentication Error"), error);
}

} // namespace quenlark
