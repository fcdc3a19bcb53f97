#pragma once

#include "LoopbackServer.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <memory>

// Google's sign-in on 127.0.0.1 for tests: the consent page (which redirects at once, as if the
// user had clicked through), the token endpoint (code exchange with PKCE and refresh), revoke,
// and the user-id lookups (YouTube channels mine=true, OpenID userinfo). Answers are built from
// the fixtures in support/fixtures/google. Codes are single-use and contain "/", like Google's.
class FakeGoogle : public QObject {
public:
    // What the consent page answers.
    enum class Consent { grant, deny, wrongState };
    enum class UserIdLookup { channels, userinfo };

    // What the user grants and what Google says about them.
    struct Grant {
        QString userId = QStringLiteral("UCfakeUser_0123456789abcd");
        QStringList scopes = {QStringLiteral("https://www.googleapis.com/auth/youtube.readonly")};
        int expiresIn = 3599;
        bool refreshToken = true;
    };

    explicit FakeGoogle(QObject* parent = nullptr);
    ~FakeGoogle() override;

    // Listens on 127.0.0.1 with a free port.
    void start();
    QUrl baseUrl() const;
    QUrl url(const QString& path) const;
    LoopbackServer& server() { return *_server; }

    // Points the sign-in settings (client id, secret and every endpoint) at this server.
    void configureAuth(UserIdLookup lookup = UserIdLookup::channels) const;

    Grant grant;
    Consent consent = Consent::grant;
    bool encodeSlash = true; // "4%2F0A..." in the redirect, or a literal "/"
    QString clientId = QStringLiteral("fake-client-id.apps.googleusercontent.com");
    QString clientSecret = QStringLiteral("fake-client-secret");
    // Endpoint name -> HTTP status it answers instead of its real answer.
    QHash<QString, int> failures;
    // Endpoint name -> the call (counted from 1) from which on it never answers.
    QHash<QString, int> hangFrom;

    // Calls per endpoint: "consent", "token" (code exchanges), "refresh", "revoke", "channels",
    // "userinfo".
    int calls(const QString& endpoint) const { return _calls.value(endpoint); }
    QStringList refreshTokens() const { return _refreshTokens; }
    QStringList accessTokens() const { return _accessTokens; }
    bool isRevoked(const QString& token) const { return _revoked.contains(token); }
    // The user withdraws the application's access in their Google account.
    void revokeAll();
    // A refresh token Google knows for `grant`, as if the user had signed in before (tests that
    // start signed in).
    QString issueRefreshToken();
    // Whether the request carries a live access token (for the YouTube endpoints).
    bool isAuthorized(const LoopbackServer::Request& request) const;

    static QByteArray fixture(const QString& name);

private:
    using Response = LoopbackServer::Response;
    using Request = LoopbackServer::Request;

    Response consentPage(const Request& request);
    Response tokenEndpoint(const Request& request);
    Response revokeEndpoint(const Request& request);
    Response channels(const Request& request);
    Response userinfo(const Request& request);
    bool count(const QString& endpoint, Response* failure);
    QString issueAccessToken(const QString& refreshToken);

    struct Code {
        QString challenge;
        QString redirectUri;
        bool used = false;
    };
    struct Access {
        QString refreshToken;
        QDateTime expiresAt;
    };

    std::unique_ptr<LoopbackServer> _server;
    QHash<QString, int> _calls;
    QHash<QString, Code> _codes;
    QHash<QString, Access> _access;
    QSet<QString> _refresh;
    QSet<QString> _revoked;
    QStringList _refreshTokens;
    QStringList _accessTokens;
    int _serial = 0;
};
