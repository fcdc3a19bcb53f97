/*
 * Forwards sign-in calls to the shared session, running the start and the completion on the
 * session's thread whatever thread the caller is on.
 */
#include "auth/Login.h"
#include "auth/Session.h"

#include <QThread>

namespace Auth {

void Login::start() const
{
    Session* session = _session.get();
    // A blocking queued call from the session's own thread would deadlock, so that case is called
    // directly; either way start() returns after startLogin().
    if (session->thread() == QThread::currentThread())
        session->startLogin();
    else
        QMetaObject::invokeMethod(session, [session] { session->startLogin(); }, Qt::BlockingQueuedConnection);
}

QFuture<void> Login::proceed(const QUrl& url) const
{
    auto reply = std::make_shared<Reply<void>>();
    QFuture<void> future = reply->future();
    Session* session = _session.get();
    QMetaObject::invokeMethod(session, [session, url, reply] { session->proceedLogin(url, reply); }, Qt::QueuedConnection);
    return future;
}

bool Login::isConfigured() const
{
    return Session::isConfigured();
}

void Login::setRedirectHandler(std::function<void(const QUrl&)> handler) const
{
    _session->setRedirectHandler(std::move(handler));
}

} // namespace Auth
