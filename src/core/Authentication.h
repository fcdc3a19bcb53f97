#pragma once

#include <auth/Auth.h>
#include <common/Container.h>

#include <QObject>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>

namespace Common {
struct Notification;
}
namespace Data {
class Schema;
}

namespace quenlark {

class Windows;
class Changes;
class Services;
class ServiceTimer;

// Moves the application between the signed-out and the signed-in state: owns the one sign-in
// object, hands the browser's redirect back to it and reacts to what it posts. Every change of
// state happens on the main thread, whichever thread posts the notification.
class Authentication : public QObject {
    Q_OBJECT
public:
    Authentication();
    ~Authentication() override;

    // Both return at once; the outcome arrives as "loginFinished" or "logoutFinished".
    void proceed(const QUrl& url);
    void logout();

    // From logout() until the sign-out has shown the sign-in window: no window may be open
    // meanwhile, and that must not end the application.
    bool isSigningOut() const { return _signingOut; }

    // The main-thread halves of the two completions.
    void showMainAfterLogin();
    void showLoginAfterLogout();

    // Opens the consent page; the default browser unless a test puts its own in place. An
    // empty function restores the default.
    using Browser = std::function<void(const QUrl&)>;
    static void setBrowser(Browser browser);

private:
    void loginFinished(const Common::Notification& notification);
    void logoutFinished(const Common::Notification& notification);
    void displayUserConsent(const Common::Notification& notification);
    void signIn(const QString& id);
    void signOut();
    // Runs `work` now on the main thread, or queues it there.
    void onMain(std::function<void()> work);

    Common::Dependency<Data::Schema> _schema;
    Common::Dependency<Windows> _windows;
    Common::Dependency<Changes> _changes;
    Common::Dependency<Services> _services;
    Common::Dependency<ServiceTimer> _serviceTimer;
    std::atomic<bool> _signingOut = false;

public:
    Auth::Auth auth;
};

} // namespace quenlark
