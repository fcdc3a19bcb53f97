#pragma once

#include <common/Container.h>

#include <QObject>
#include <QUrl>

namespace Data {
class Schema;
}

namespace quenlark {

class Windows;
class Changes;
class Services;
class ServiceTimer;

// Moves the application between the signed-out and the signed-in state. Until the sign-in
// framework is linked, only the sign-out half exists: `logout()` ends at once in
// "logoutFinished", as the framework's sign-out will.
class Authentication : public QObject {
    Q_OBJECT
public:
    Authentication();

    // Hands the sign-in redirect to the sign-in framework.
    void proceed(const QUrl& url);
    void logout();

    void showLoginAfterLogout();

private:
    void logoutFinished();

    Common::Dependency<Data::Schema> _schema;
    Common::Dependency<Windows> _windows;
    Common::Dependency<Changes> _changes;
    Common::Dependency<Services> _services;
    Common::Dependency<ServiceTimer> _serviceTimer;
};

} // namespace quenlark
