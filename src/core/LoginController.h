#pragma once

#include "core/LoginControllerBase.h"

#include <common/Container.h>

#include <QString>

namespace Common {
struct Notification;
}

namespace quenlark {

class Authentication;

// The sign-in window's behaviour: the warning first, then the sign-in button, and an alert for
// a failed sign-in.
class LoginController : public LoginControllerBase {
    Q_OBJECT
public:
    using LoginControllerBase::LoginControllerBase;
    ~LoginController() override;

    // Main thread only.
    void showLoginError(const QString& error);

public slots:
    void closeClick() override;
    void loginClick() override;
    void warningClick() override;

protected:
    void viewDidLoad() override;

private:
    // On the posting thread; it only reads the notification.
    void loginFinished(const Common::Notification& notification);

    Common::Dependency<Authentication> _authentication;
};

} // namespace quenlark
