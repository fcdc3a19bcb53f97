#pragma once

#include "auth/Token.h"
#include "auth/TokenStore.h"

#include <common/Exception.h>

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QNetworkAccessManager;
class QNetworkRequest;

namespace Auth {

class RedirectListener;

// The promise behind one asynchronous call. A call that is dropped unanswered (the service went
// away) still completes: void calls simply finish, token calls fail.
template <class T>
class Reply {
public:
    Reply() { _promise.start(); }
    ~Reply()
    {
        if constexpr (std::is_void_v<T>)
            finish();
        else
            fail(Common::Exception(QStringLiteral("The sign-in service has stopped."), QStringLiteral("Auth/Access"),
                                   QStringLiteral("token()")));
    }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;

    QFuture<T> future() { return _promise.future(); }

    void finish()
        requires std::is_void_v<T>
    {
        if (std::exchange(_done, true))
            return;
        _promise.finish();
    }
    template <class U = T>
    void succeed(const U& value)
        requires(!std::is_void_v<T>)
    {
        if (std::exchange(_done, true))
            return;
        _promise.addResult(value);
        _promise.finish();
    }
    void fail(const Common::Exception& error)
    {
        if (std::exchange(_done, true))
            return;
        _promise.setException(error);
        _promise.finish();
    }

private:
    QPromise<T> _promise;
    bool _done = false;
};

// The state of the sign-in, shared by Login, Logout and Access. It lives on the main thread and
// everything in it runs there.
class Session : public QObject {
public:
    explicit Session(std::shared_ptr<TokenStore> store);
    ~Session() override;

    void startLogin();
    void proceedLogin(const QUrl& url, std::shared_ptr<Reply<void>> reply);
    void setRedirectHandler(std::function<void(const QUrl&)> handler);
    void logout(std::shared_ptr<Reply<void>> reply);
    void token(std::shared_ptr<Reply<Token>> reply, bool forceRefresh = false);

    static bool isConfigured();

    struct Http {
        int status = 0;
        QJsonObject json;
        QString networkError; // set when no HTTP answer came
        bool ok() const { return networkError.isEmpty() && status == 200; }
        QString oauthError() const; // Google's "error" code, when it is a plain word
    };

private:
    struct Config {
        QString clientId;
        QString clientSecret;
        QUrl authEndpoint;
        QUrl tokenEndpoint;
        QUrl revokeEndpoint;
        QUrl userIdEndpoint;
    };
    // The settings, checked; the error says what is wrong.
    static std::optional<Config> config(QString* error);

    struct Pending {
        QString state;
        QString verifier;
        QString redirectUri;
        quint16 port = 0;
    };
    struct Current {
        QString userId;
        QString refreshToken;
        Token token;
    };

    void loginFailed(const QString& message, const std::shared_ptr<Reply<void>>& reply);
    void exchange(const Config& config, const Pending& pending, const QString& code,
                  std::shared_ptr<Reply<void>> reply, quint64 generation);
    void lookUpUser(const Config& config, Current current, std::shared_ptr<Reply<void>> reply, quint64 generation);
    // Withdraws a grant at Google; a failure is only reported under `file`. `done` runs either way.
    void revoke(const QString& token, const QString& file, std::function<void()> done);
    void refresh();
    void refreshWith(const QString& refreshToken, quint64 generation);
    void failWaiting(const Common::Exception& error);
    void closeListener();

    void send(const QNetworkRequest& request, const QByteArray* form, std::function<void(const Http&)> done);
    QNetworkAccessManager& network();

    std::shared_ptr<TokenStore> _store;
    QNetworkAccessManager* _network = nullptr;
    QPointer<RedirectListener> _listener;
    std::optional<Pending> _pending;
    std::optional<Current> _current;
    // Bumped by every sign-in and sign-out, so that an answer for an earlier state is dropped.
    quint64 _generation = 0;
    bool _refreshing = false;
    QList<std::shared_ptr<Reply<Token>>> _waiting;

    QMutex _handlerMutex;
    std::function<void(const QUrl&)> _redirectHandler;
};

} // namespace Auth
