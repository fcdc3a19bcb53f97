#pragma once

#include <QFuture>
#include <memory>

namespace Auth {

class Session;

class Logout {
public:
    // Revokes the grant at Google, forgets the user's tokens and posts Common::logoutFinished,
    // also when the revocation fails (that is written to the error log). Safe from any thread.
    QFuture<void> start() const;

private:
    friend class Auth;
    explicit Logout(std::shared_ptr<Session> session) : _session(std::move(session)) {}
    std::shared_ptr<Session> _session;
};

} // namespace Auth
