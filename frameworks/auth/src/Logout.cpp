/*
 * Queues the sign-out on the session's thread and returns a future that finishes when the shared
 * reply does.
 */
#include "auth/Logout.h"
#include "auth/Session.h"

namespace Auth {

QFuture<void> Logout::start() const
{
    auto reply = std::make_shared<Reply<void>>();
    QFuture<void> future = reply->future();
    Session* session = _session.get();
    QMetaObject::invokeMethod(session, [session, reply] { session->logout(reply); }, Qt::QueuedConnection);
    return future;
}

} // namespace Auth
