#pragma once

#include "auth/Token.h"

#include <QFuture>
#include <memory>

namespace Auth {

class Session;

class Access {
public:
    // A usable access token of the signed-in user (Common::FileSystem::user() after a restart),
    // refreshed when it expires within a minute. Fails with Common::Exception. Safe from any
    // thread; the work runs on the main thread, so never block the main thread on the result.
    QFuture<Token> token() const;
    // The same; with `forceRefresh` a new token is fetched even when the one held looks valid
    // (the API refused it). Calls made while a refresh is under way share that refresh.
    QFuture<Token> token(bool forceRefresh) const;

private:
    friend class Auth;
    explicit Access(std::shared_ptr<Session> session) : _session(std::move(session)) {}
    std::shared_ptr<Session> _session;
};

} // namespace Auth
