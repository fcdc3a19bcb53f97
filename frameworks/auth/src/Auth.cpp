#include "auth/Auth.h"
#include "auth/Session.h"

#include <QThread>

namespace Auth {

namespace {
std::shared_ptr<Session> makeSession(std::shared_ptr<TokenStore> store)
{
    // Deleted in its own thread, where its network objects live.
    return std::shared_ptr<Session>(new Session(std::move(store)), [](Session* session) {
        if (session->thread() == QThread::currentThread())
            delete session;
        else
            session->deleteLater();
    });
}
} // namespace

Auth::Auth(std::shared_ptr<TokenStore> store)
    : _session(makeSession(std::move(store))), login(_session), logout(_session), access(_session)
{
}

Auth::~Auth() = default;

} // namespace Auth
