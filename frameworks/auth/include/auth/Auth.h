#pragma once

#include "auth/Access.h"
#include "auth/Login.h"
#include "auth/Logout.h"
#include "auth/Token.h"
#include "auth/TokenStore.h"

#include <memory>

namespace Auth {

// Google OAuth 2.0 for a desktop application. One instance serves the whole process; its work
// and its notifications happen on the main thread.
class Auth {
    std::shared_ptr<Session> _session; // first: the members below share it

public:
    // Uses TokenStore::shared() when no store is given.
    explicit Auth(std::shared_ptr<TokenStore> store = {});
    ~Auth();
    Auth(const Auth&) = delete;
    Auth& operator=(const Auth&) = delete;

    Login login;
    Logout logout;
    Access access;
};

} // namespace Auth
