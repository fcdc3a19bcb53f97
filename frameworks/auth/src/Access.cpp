/*
 * Hands each token request to the session's own thread as a queued call, so the future returned
 * here is filled in later.
 */
#include "auth/Access.h"
#include "auth/Session.h"

namespace Auth {

QFuture<Token> Access::token() const
{
    return token(false);
}

QFuture<Token> Access::token(bool forceRefresh) const
{
    auto reply = std::make_shared<Reply<Token>>();
    QFuture<Token> future = reply->future();
    Session* session = _session.get();
    QMetaObject::invokeMethod(session, [session, reply, forceRefresh] { session->token(reply, forceRefresh); }, Qt::QueuedConnection);
    return future;
}

} // namespace Auth
