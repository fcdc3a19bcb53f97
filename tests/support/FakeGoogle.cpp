/*
 * Plays the server side of a sign-in over HTTP from state in memory that tests set and inspect.
 * The consent page turns a valid request into a one-time code, tokenEndpoint() trades that code
 * for tokens, and the lookup and revoke handlers check those tokens. Each handler goes through
 * count() before it judges the request, so a test can make an endpoint fail or hang. Revoking a
 * token leaves it in the table of issued ones and adds it to _revoked, so a usable token is one
 * that is known and not revoked. Call start() before configureAuth(), which builds the endpoint
 * settings from the address of the running server.
 */
#include "FakeGoogle.h"

#include <auth/Settings.h>
#include <common/Store.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {
// start() routes these paths and configureAuth() writes them to the settings, so both sides agree
// on them.
const QString authPath = QStringLiteral("/o/oauth2/v2/auth");
const QString tokenPath = QStringLiteral("/token");
const QString revokePath = QStringLiteral("/revoke");
const QString channelsPath = QStringLiteral("/youtube/v3/channels");
const QString userinfoPath = QStringLiteral("/oauth2/v3/userinfo");

// The result holds only letters, digits, "-" and "_": 12 bytes give 16 characters, 30 bytes give
// 40.
QString randomWord(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::global()->generate(raw.begin(), raw.end());
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A form body as a browser or HTTP client sends it ("+" is a space).
QUrlQuery form(const QByteArray& body)
{
    QByteArray text = body;
    // QUrlQuery leaves "+" alone, so it is replaced before parsing. A real plus arrives as %2B and
    // survives: "a+b%2Bc" is read as "a b+c".
    text.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(text));
}

QString value(const QUrlQuery& query, const QString& key)
{
    // The default decoding can leave some percent escapes in place, which would break the plain
    // comparisons of codes, secrets and redirect URIs.
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

LoopbackServer::Response json(const QJsonObject& object, int status = 200)
{
    auto response = LoopbackServer::Response::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
    response.status = status;
    return response;
}

LoopbackServer::Response oauthError(const QString& error, int status = 400)
{
    // One fixture serves for every error: only its "error" field is replaced, and its other fields
    // stay as they are.
    QJsonObject object = QJsonDocument::fromJson(FakeGoogle::fixture(QStringLiteral("error-invalid-grant.json"))).object();
    object.insert(QStringLiteral("error"), error);
    return json(object, status);
}

QJsonObject fixtureObject(const QString& name)
{
    return QJsonDocument::fromJson(FakeGoogle::fixture(name)).object();
}

bool isLoopbackRedirect(const QString& uri)
{
    const QUrl url(uri);
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1") && url.port() > 0
        && url.path().isEmpty() && !url.hasQuery();
}
} // namespace

FakeGoogle::FakeGoogle(QObject* parent) : QObject(parent) {}
FakeGoogle::~FakeGoogle() = default;

QByteArray FakeGoogle::fixture(const QString& name)
{
    QFile file(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/fixtures/google/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("FakeGoogle: missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

void FakeGoogle::start()
{
    // Calling this again replaces the server, but the recorded calls, codes and tokens stay.
    _server = std::make_unique<LoopbackServer>();
    _server->route(authPath, [this](const Request& r) { return consentPage(r); });
    _server->route(tokenPath, [this](const Request& r) { return tokenEndpoint(r); });
    _server->route(revokePath, [this](const Request& r) { return revokeEndpoint(r); });
    _server->route(channelsPath, [this](const Request& r) { return channels(r); });
    _server->route(userinfoPath, [this](const Request& r) { return userinfo(r); });
}

QUrl FakeGoogle::baseUrl() const
{
    return _server ? QUrl(_server->base()) : QUrl();
}

QUrl FakeGoogle::url(const QString& path) const
{
    return _server ? _server->url(path) : QUrl();
}

void FakeGoogle::configureAuth(UserIdLookup lookup) const
{
    const QString base = baseUrl().toString();
    Common::Store::setValue(Auth::Settings::clientId, clientId);
    Common::Store::setValue(Auth::Settings::clientSecret, clientSecret);
    Common::Store::setValue(Auth::Settings::authEndpoint, base + authPath);
    Common::Store::setValue(Auth::Settings::tokenEndpoint, base + tokenPath);
    Common::Store::setValue(Auth::Settings::revokeEndpoint, base + revokePath);
    // The channels address carries its query in the setting itself, because channels() refuses a
    // request without mine=true and the id part.
    Common::Store::setValue(Auth::Settings::userIdEndpoint, lookup == UserIdLookup::channels
                                                                ? base + channelsPath + QStringLiteral("?part=id&mine=true")
                                                                : base + userinfoPath);
}

// Counts the call and tells whether the endpoint may go on; on false, *failure holds the answer to
// send. A hang wins over a status in `failures`. With hangFrom set to 2 for "refresh", the first
// refresh goes through and the second and later ones hang.
bool FakeGoogle::count(const QString& endpoint, Response* failure)
{
    _calls[endpoint] += 1;
    if (hangFrom.contains(endpoint) && _calls[endpoint] >= hangFrom.value(endpoint)) {
        *failure = Response{};
        failure->hang = true;
        return false;
    }
    if (!failures.contains(endpoint))
        return true;
    *failure = Response::error(failures.value(endpoint), "failing on purpose");
    return false;
}

// Reaches only tokens issued so far. A consent code not yet exchanged still works and yields live
// tokens.
void FakeGoogle::revokeAll()
{
    for (const QString& token : std::as_const(_refreshTokens))
        _revoked.insert(token);
    for (const QString& token : std::as_const(_accessTokens))
        _revoked.insert(token);
}

QString FakeGoogle::issueRefreshToken()
{
    // The serial is shared by refresh and access tokens and grows with each, so no two tokens of
    // this object are equal.
    const QString refreshToken = QStringLiteral("1//fake-refresh-%1-%2").arg(++_serial).arg(randomWord(12));
    _refresh.insert(refreshToken);
    _refreshTokens.append(refreshToken);
    return refreshToken;
}

bool FakeGoogle::isAuthorized(const Request& request) const
{
    const QByteArray header = request.header("authorization");
    if (!header.startsWith("Bearer "))
        return false;
    const QString token = QString::fromLatin1(header.mid(7));
    const auto it = _access.constFind(token);
    // A token is live if it was issued here, is not revoked and has not expired. With
    // grant.expiresIn at 0 it is already expired when issued, which gives a test a dead token
    // without waiting.
    return it != _access.constEnd() && !_revoked.contains(token) && QDateTime::currentDateTimeUtc() < it->expiresAt;
}

QString FakeGoogle::issueAccessToken(const QString& refreshToken)
{
    const QString token = QStringLiteral("ya29.fake-access-%1-%2").arg(++_serial).arg(randomWord(12));
    // The refresh token is stored along with it so that revokeEndpoint() can find the whole grant.
    // The expiry is fixed here; changing grant.expiresIn later affects only new tokens.
    _access.insert(token, Access{refreshToken, QDateTime::currentDateTimeUtc().addSecs(grant.expiresIn)});
    _accessTokens.append(token);
    return token;
}

FakeGoogle::Response FakeGoogle::consentPage(const Request& request)
{
    Response failure;
    if (!count(QStringLiteral("consent"), &failure))
        return failure;
    const QUrlQuery& q = request.query;
    const QString redirectUri = value(q, QStringLiteral("redirect_uri"));
    // Google shows an error page, and sends nobody back, for a malformed request.
    if (value(q, QStringLiteral("client_id")) != clientId)
        return Response::error(401, "invalid_client");
    if (!isLoopbackRedirect(redirectUri))
        return Response::error(400, "redirect_uri_mismatch");
    // A SHA-256 hash is 32 bytes, which is 43 characters in base64url without padding, so a
    // challenge of another length cannot be one.
    if (value(q, QStringLiteral("response_type")) != QLatin1String("code")
        || value(q, QStringLiteral("code_challenge_method")) != QLatin1String("S256")
        || value(q, QStringLiteral("code_challenge")).size() != 43 || value(q, QStringLiteral("state")).isEmpty()
        || value(q, QStringLiteral("scope")).isEmpty())
        return Response::error(400, "invalid_request");

    // With wrongState the redirect still carries a working code, so only the client's own check of
    // the state can stop the sign-in.
    const QString state = consent == Consent::wrongState ? QStringLiteral("forged-state") : value(q, QStringLiteral("state"));
    QByteArray query = "state=" + QUrl::toPercentEncoding(state);
    if (consent == Consent::deny) {
        query += "&error=access_denied";
    } else {
        const QString code = QStringLiteral("4/0A%1").arg(randomWord(30));
        // The challenge and redirect URI are kept with the code because the exchange has to match
        // both.
        _codes.insert(code, Code{value(q, QStringLiteral("code_challenge")), redirectUri, false});
        const QByteArray encoded = QUrl::toPercentEncoding(code, encodeSlash ? QByteArray() : QByteArray("/"));
        query += "&code=" + encoded + "&scope=" + QUrl::toPercentEncoding(grant.scopes.join(QLatin1Char(' ')));
    }
    return Response::redirect(redirectUri + QLatin1Char('?') + QString::fromLatin1(query));
}

FakeGoogle::Response FakeGoogle::tokenEndpoint(const Request& request)
{
    const QUrlQuery body = form(request.body);
    const QString grantType = value(body, QStringLiteral("grant_type"));
    const bool isRefresh = grantType == QLatin1String("refresh_token");
    Response failure;
    // The grant type alone picks the counter, before the method and client are checked. A request
    // with an unknown grant type therefore counts as "token".
    if (!count(isRefresh ? QStringLiteral("refresh") : QStringLiteral("token"), &failure))
        return failure;
    if (request.method != "POST")
        return oauthError(QStringLiteral("invalid_request"));
    // The secret is compared only when clientSecret is set; a test that clears it gets a client
    // without a secret.
    if (value(body, QStringLiteral("client_id")) != clientId
        || (!clientSecret.isEmpty() && value(body, QStringLiteral("client_secret")) != clientSecret))
        return oauthError(QStringLiteral("invalid_client"), 401);

    if (isRefresh) {
        // A refresh does not use up the refresh token, which works until it is revoked. Scope and
        // lifetime come from `grant` as it is now, not as it was at sign-in.
        const QString refreshToken = value(body, QStringLiteral("refresh_token"));
        if (!_refresh.contains(refreshToken) || _revoked.contains(refreshToken))
            return oauthError(QStringLiteral("invalid_grant"));
        QJsonObject answer = fixtureObject(QStringLiteral("refresh.json"));
        answer.insert(QStringLiteral("access_token"), issueAccessToken(refreshToken));
        answer.insert(QStringLiteral("expires_in"), grant.expiresIn);
        answer.insert(QStringLiteral("scope"), grant.scopes.join(QLatin1Char(' ')));
        return json(answer);
    }
    if (grantType != QLatin1String("authorization_code"))
        return oauthError(QStringLiteral("unsupported_grant_type"));

    const auto it = _codes.find(value(body, QStringLiteral("code")));
    if (it == _codes.end() || it->used)
        return oauthError(QStringLiteral("invalid_grant"));
    // The code is spent before the verifier is checked, so a failed exchange cannot be repeated
    // with the right verifier.
    it->used = true;
    const QByteArray verifier = value(body, QStringLiteral("code_verifier")).toLatin1();
    const QString challenge = QString::fromLatin1(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // A verifier shorter than 43 characters is refused even when its hash fits, and the redirect
    // URI must be the same text as at the consent page.
    if (verifier.size() < 43 || challenge != it->challenge || value(body, QStringLiteral("redirect_uri")) != it->redirectUri)
        return oauthError(QStringLiteral("invalid_grant"));

    QJsonObject answer = fixtureObject(QStringLiteral("token.json"));
    QString refreshToken;
    // Without a refresh token the field from the fixture has to be removed, and the access token
    // is then stored with an empty refresh token.
    if (grant.refreshToken) {
        refreshToken = QStringLiteral("1//fake-refresh-%1-%2").arg(++_serial).arg(randomWord(12));
        _refresh.insert(refreshToken);
        _refreshTokens.append(refreshToken);
        answer.insert(QStringLiteral("refresh_token"), refreshToken);
    } else {
        answer.remove(QStringLiteral("refresh_token"));
    }
    answer.insert(QStringLiteral("access_token"), issueAccessToken(refreshToken));
    answer.insert(QStringLiteral("expires_in"), grant.expiresIn);
    answer.insert(QStringLiteral("scope"), grant.scopes.join(QLatin1Char(' ')));
    return json(answer);
}

FakeGoogle::Response FakeGoogle::revokeEndpoint(const Request& request)
{
    Response failure;
    if (!count(QStringLiteral("revoke"), &failure))
        return failure;
    // The token may come in the body or in the query; the body wins.
    QString token = value(form(request.body), QStringLiteral("token"));
    if (token.isEmpty())
        token = value(request.query, QStringLiteral("token"));
    const bool known = _refresh.contains(token) || _access.contains(token);
    // A token already revoked is answered like an unknown one, so a second revoke of the same
    // token fails.
    if (request.method != "POST" || !known || _revoked.contains(token))
        return oauthError(QStringLiteral("invalid_token"));
    // Revoking either token ends the whole grant.
    const QString refreshToken = _refresh.contains(token) ? token : _access.value(token).refreshToken;
    _revoked.insert(token);
    // Access tokens issued without a refresh token share an empty one. Without this check,
    // revoking one of them would revoke them all as if they were one grant.
    if (!refreshToken.isEmpty()) {
        _revoked.insert(refreshToken);
        // If a refresh token has yielded two access tokens, revoking the first of them also
        // revokes the refresh token and the second.
        for (auto it = _access.cbegin(); it != _access.cend(); ++it)
            if (it->refreshToken == refreshToken)
                _revoked.insert(it.key());
    }
    return json(QJsonObject());
}

FakeGoogle::Response FakeGoogle::channels(const Request& request)
{
    Response failure;
    if (!count(QStringLiteral("channels"), &failure))
        return failure;
    // The token is checked before the parameters, so a bad request with a dead token gets 401 and
    // not 400.
    if (!isAuthorized(request))
        return json(fixtureObject(QStringLiteral("error-401.json")), 401);
    if (value(request.query, QStringLiteral("mine")) != QLatin1String("true")
        || !value(request.query, QStringLiteral("part")).split(QLatin1Char(',')).contains(QStringLiteral("id")))
        return Response::error(400, "unsupported channels request");
    QJsonObject answer = fixtureObject(QStringLiteral("channels-mine.json"));
    QJsonArray items = answer.value(QStringLiteral("items")).toArray();
    // An empty user id stands for an account that has no channel: the answer succeeds with an
    // empty list.
    if (grant.userId.isEmpty()) {
        items = {};
    } else {
        // The first item of the fixture is the template; only its id is replaced.
        QJsonObject item = items.at(0).toObject();
        item.insert(QStringLiteral("id"), grant.userId);
        items = {item};
    }
    answer.insert(QStringLiteral("items"), items);
    return json(answer);
}

FakeGoogle::Response FakeGoogle::userinfo(const Request& request)
{
    Response failure;
    if (!count(QStringLiteral("userinfo"), &failure))
        return failure;
    if (!isAuthorized(request))
        return json(fixtureObject(QStringLiteral("error-401.json")), 401);
    QJsonObject answer = fixtureObject(QStringLiteral("userinfo.json"));
    // Unlike in channels(), an empty user id is sent as it is.
    answer.insert(QStringLiteral("sub"), grant.userId);
    return json(answer);
}
