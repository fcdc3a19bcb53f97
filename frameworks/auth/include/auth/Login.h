#pragma once

#include <QFuture>
#include <QUrl>
#include <functional>
#include <memory>

namespace Auth {

class Session;

// Sign-in with a Google account: consent in the default browser, the answer caught on a loopback
// listener (127.0.0.1, a free port) and passed on through the redirect handler.
class Login {
public:
    // Opens the listener and posts Common::displayUserConsent with "url" (a QUrl). Without a
    // client id, or when the listener cannot open, it posts Common::loginFinished with "error"
    // instead. Synchronous and never throws; a new start abandons an earlier one.
    void start() const;

    // Completes the sign-in from the redirect address. The outcome is posted once as
    // Common::loginFinished with "id" (QString, a safe folder name) or "error" (QString); the
    // future only tells when that has happened. Safe from any thread.
    QFuture<void> proceed(const QUrl& url) const;

    // Whether a client id is set; without one the sign-in cannot start.
    bool isConfigured() const;

    // Receives each redirect address the listener catches (the application's open-URL entry,
    // which hands it back to proceed()). Unset, the address goes straight to proceed().
    void setRedirectHandler(std::function<void(const QUrl&)> handler) const;

private:
    friend class Auth;
    explicit Login(std::shared_ptr<Session> session) : _session(std::move(session)) {}
    std::shared_ptr<Session> _session;
};

} // namespace Auth
