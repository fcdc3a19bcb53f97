/*
 * Returns a future at once; the queued call fulfils the shared reply later, in the session's own
 * thread.
 */
#include "auth/Access.h"
#include "auth/Session.h"

namespace Auth {

QFuture<Token> Access::token() const
{
    auto reply = std::make_shared<Reply<Token>>();
    QFuture<Token> future = reply->future();
    Session* session = _session.get();
    QMetaObject::invokeMethod(session, [session, reply] { session->token(reply); }, Qt::QueuedConnection);
    return future;
}

} // namespace Auth
