/*
 * Runs the Google sign-in, sign-out and token renewal as chains of callbacks on the main thread. A
 * sign-in goes from startLogin() through the browser to proceedLogin(), exchange(), lookUpUser()
 * and the store, and _current is replaced only at the end of that chain. token() answers from
 * _current or parks the caller in _waiting until one refresh settles all who wait. Answers for a
 * sign-in or refresh are matched against the generation it began with and dropped when _generation
 * has moved on. Whatever ends a refresh has to empty _waiting and clear _refreshing.
 */
#include "auth/Session.h"
#include "auth/RedirectListener.h"
#include "auth/Settings.h"

#include <common/FileSystem.h>
#include <common/NetworkThread.h>
#include <common/NotificationCenter.h>
#include <common/Report.h>
#include <common/Store.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QUrlQuery>

namespace Auth {

namespace {
// With expires_in at 3600, a held token is handed out for 3540 seconds; a call after that renews
// it first.
constexpr int refreshMarginSeconds = 60;
constexpr int transferTimeoutMs = 30000;
constexpr qint64 maxAnswer = 1024 * 1024;

const QString accessFile = QStringLiteral("Auth/Access");
const QString accessFunction = QStringLiteral("token()");

QString randomUrlSafe(int bytes)
{
    // Three bytes become four characters: 24 bytes give 32 and 48 give 64, with no padding to
    // drop. The system generator is used because these values must not be predictable.
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString challengeOf(const QString& verifier)
{
    // PKCE's S256 method: the browser carries only this hash, and the verifier itself is sent
    // later with the code. The 32 hash bytes give 43 characters once the single "=" is dropped.
    const QByteArray hash = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Every byte outside the unreserved set is percent-encoded, "+" and "/" included, so that a
// value reads back exactly as it was.
QByteArray formEncode(const QList<std::pair<QString, QString>>& fields)
{
    // For example, the field code with the value "4/a+b" becomes "code=4%2Fa%2Bb"; an unescaped
    // "+" would be read as a space.
    QByteArray out;
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

// Outside text is only quoted back when it is a plain word.
QString plainWord(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    return word.match(text).hasMatch() ? text : QString();
}

bool isAllowedEndpoint(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    // Plain http only to this machine (a local test server).
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QString setting(const QString& key, const QString& fallback)
{
    const QString value = Common::Store::value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

bool grantsYouTube(const QJsonObject& answer)
{
    // No "scope" in the answer means the scope asked for was granted as it was.
    if (!answer.contains(QStringLiteral("scope")))
        return true;
    // Compared as whole entries, so a scope that merely begins with the same text does not count.
    const QStringList granted = answer.value(QStringLiteral("scope")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return granted.contains(Settings::youtubeScope);
}

QDateTime expiryOf(const QJsonObject& answer)
{
    // A missing or non-numeric lifetime is taken as an hour; zero or less gives a token that has
    // expired already, which the next token() call renews.
    const qint64 seconds = answer.value(QStringLiteral("expires_in")).toInteger(3600);
    return QDateTime::currentDateTimeUtc().addSecs(seconds > 0 ? seconds : 0);
}

Common::Exception accessError(const QString& message)
{
    return Common::Exception(message, accessFile, accessFunction);
}

const QString notSignedIn = QStringLiteral("Nobody is signed in to YouTube. Please sign in again.");
const QString signInExpired = QStringLiteral("Your Google sign-in has expired or was revoked. Please sign in again.");
} // namespace

QString Session::Http::oauthError() const
{
    return plainWord(json.value(QStringLiteral("error")).toString());
}

Session::Session(std::shared_ptr<TokenStore> store) : _store(store ? std::move(store) : TokenStore::shared())
{
    // The session may be created on a worker thread; moving it here, before a network manager or
    // listener exists, makes its queued calls run on the main thread. Without an application
    // object it stays where it was made.
    if (auto* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
}

Session::~Session()
{
    closeListener();
    failWaiting(accessError(QStringLiteral("The sign-in service has stopped.")));
}

bool Session::isConfigured()
{
    return !Common::Store::value(Settings::clientId).toString().trimmed().isEmpty();
}

std::optional<Session::Config> Session::config(QString* error)
{
    // Read afresh at each step, so a changed setting takes effect with the next request. One bad
    // endpoint fails the whole configuration, even for a step that does not use it.
    Config c;
    c.clientId = Common::Store::value(Settings::clientId).toString().trimmed();
    c.clientSecret = Common::Store::value(Settings::clientSecret).toString().trimmed();
    if (c.clientId.isEmpty()) {
        *error = QStringLiteral("Sign-in with Google is not set up yet: no Google client id is configured.");
        return std::nullopt;
    }
    const std::pair<QString, QString> endpoints[] = {
        {Settings::authEndpoint, Settings::defaultAuthEndpoint},
        {Settings::tokenEndpoint, Settings::defaultTokenEndpoint},
        {Settings::revokeEndpoint, Settings::defaultRevokeEndpoint},
        {Settings::userIdEndpoint, Settings::defaultUserIdEndpoint},
    };
    // Matched to the table above by position: keep both in the same order, and the loop's count
    // equal to their length.
    QUrl* targets[] = {&c.authEndpoint, &c.tokenEndpoint, &c.revokeEndpoint, &c.userIdEndpoint};
    for (int i = 0; i < 4; ++i) {
        const QUrl url(setting(endpoints[i].first, endpoints[i].second), QUrl::StrictMode);
        if (!isAllowedEndpoint(url)) {
            *error = QStringLiteral("The Google address in the setting \"%1\" is not a valid https address.").arg(endpoints[i].first);
            return std::nullopt;
        }
        *targets[i] = url;
    }
    return c;
}

// Sign-in

void Session::startLogin()
{
    closeListener();
    _pending.reset();

    QString error;
    const auto c = config(&error);
    if (!c) {
        Common::NotificationCenter::post(Common::loginFinished, {{QStringLiteral("error"), error}});
        return;
    }
    Pending pending;
    pending.state = randomUrlSafe(24);
    pending.verifier = randomUrlSafe(48); // 64 characters, within PKCE's 43..128

    auto* listener = new RedirectListener(pending.state, this);
    if (!listener->listen(&error)) {
        delete listener;
        Common::NotificationCenter::post(Common::loginFinished,
            {{QStringLiteral("error"), QStringLiteral("Could not open a local port for the sign-in: %1").arg(error)}});
        return;
    }
    _listener = listener;
    // The handler is copied under the lock and called outside it, so it may itself call
    // setRedirectHandler() without a deadlock. With no handler the sign-in continues from the
    // event loop, after the listener's read() has returned.
    listener->onRedirect = [this](const QUrl& url) {
        std::function<void(const QUrl&)> handler;
        {
            QMutexLocker lock(&_handlerMutex);
            handler = _redirectHandler;
        }
        if (handler)
            handler(url);
        else
            QMetaObject::invokeMethod(this, [this, url] { proceedLogin(url, std::make_shared<Reply<void>>()); },
                                      Qt::QueuedConnection);
    };

    pending.redirectUri = listener->redirectUri();
    pending.port = listener->port();

    QUrl consent = c->authEndpoint;
    // An endpoint may bring its own query: "hl=en" becomes "hl=en&client_id=...". The parts are
    // encoded already, so they are joined as text and not encoded again.
    QByteArray query = consent.query(QUrl::FullyEncoded).toLatin1();
    if (!query.isEmpty())
        query += '&';
    // access_type=offline asks for a refresh token, and prompt=consent makes Google issue one even
    // to a user who has agreed before; exchange() rejects an answer without it.
    query += formEncode({
        {QStringLiteral("client_id"), c->clientId},
        {QStringLiteral("redirect_uri"), pending.redirectUri},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), Settings::youtubeScope},
        {QStringLiteral("code_challenge"), challengeOf(pending.verifier)},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("state"), pending.state},
        {QStringLiteral("access_type"), QStringLiteral("offline")},
        {QStringLiteral("prompt"), QStringLiteral("consent")},
    });
    consent.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    // Set before the address is announced, so that the browser's answer finds its sign-in waiting.
    _pending = pending;

    Common::NotificationCenter::post(Common::displayUserConsent, {{QStringLiteral("url"), QVariant::fromValue(consent)}});
}

void Session::setRedirectHandler(std::function<void(const QUrl&)> handler)
{
    QMutexLocker lock(&_handlerMutex);
    _redirectHandler = std::move(handler);
}

void Session::loginFailed(const QString& message, const std::shared_ptr<Reply<void>>& reply)
{
    Common::NotificationCenter::post(Common::loginFinished, {{QStringLiteral("error"), message}});
    reply->finish();
}

void Session::proceedLogin(const QUrl& url, std::shared_ptr<Reply<void>> reply)
{
    // One answer per sign-in: whatever comes, the waiting sign-in is used up.
    if (!_pending)
        return loginFailed(QStringLiteral("This sign-in answer was already used, or no sign-in is in progress. Please sign in again."), reply);
    const Pending pending = *std::exchange(_pending, std::nullopt);
    closeListener();

    // proceed() takes an address from any caller, not just from the listener, so the address and
    // the state are checked here as well; the port ties the answer to the listener of this very
    // sign-in.
    if (url.scheme() != QLatin1String("http") || url.host() != QLatin1String("127.0.0.1") || url.port() != pending.port)
        return loginFailed(QStringLiteral("The sign-in answer came to an unexpected address. Please sign in again."), reply);

    // Decoded exactly once: Google's codes contain "/".
    const QUrlQuery query(url);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    if (state.isEmpty() || state != pending.state)
        return loginFailed(QStringLiteral("The sign-in answer does not belong to this sign-in (state mismatch). Please sign in again."), reply);

    if (query.hasQueryItem(QStringLiteral("error"))) {
        const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
        if (error == QLatin1String("access_denied"))
            return loginFailed(QStringLiteral("The sign-in was cancelled: access was denied in the browser."), reply);
        const QString word = plainWord(error);
        return loginFailed(word.isEmpty() ? QStringLiteral("Google refused the sign-in.")
                                          : QStringLiteral("Google refused the sign-in (%1).").arg(word),
                           reply);
    }
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty())
        return loginFailed(QStringLiteral("The sign-in answer carried no authorization code. Please sign in again."), reply);

    QString error;
    const auto c = config(&error);
    if (!c)
        return loginFailed(error, reply);
    // The generation is taken now: a sign-out, or another sign-in completing, before the answer
    // comes makes the callbacks below cancel this one.
    exchange(*c, pending, code, std::move(reply), _generation);
}

void Session::exchange(const Config& c, const Pending& pending, const QString& code,
                       std::shared_ptr<Reply<void>> reply, quint64 generation)
{
    QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("client_id"), c.clientId},
        {QStringLiteral("code"), code},
        {QStringLiteral("code_verifier"), pending.verifier},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("redirect_uri"), pending.redirectUri},
    };
    if (!c.clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), c.clientSecret});
    const QByteArray form = formEncode(fields);

    send(QNetworkRequest(c.tokenEndpoint), &form, [this, c, reply, generation](const Http& http) {
        if (generation != _generation)
            return loginFailed(QStringLiteral("The sign-in was cancelled."), reply);
        if (!http.networkError.isEmpty())
            return loginFailed(QStringLiteral("Could not reach Google to finish the sign-in: %1").arg(http.networkError), reply);
        if (!http.ok()) {
            const QString why = http.oauthError().isEmpty() ? QStringLiteral("HTTP %1").arg(http.status) : http.oauthError();
            return loginFailed(QStringLiteral("Google refused the sign-in code (%1). Please sign in again.").arg(why), reply);
        }
        // Nothing is stored on the session until the user id is known and the refresh token is
        // written, so each failure below leaves _current as it was.
        Current current;
        current.token.accessToken = http.json.value(QStringLiteral("access_token")).toString();
        current.token.expiresAt = expiryOf(http.json);
        current.refreshToken = http.json.value(QStringLiteral("refresh_token")).toString();
        if (current.token.accessToken.isEmpty())
            return loginFailed(QStringLiteral("Google's answer to the sign-in could not be read."), reply);
        if (!grantsYouTube(http.json))
            return loginFailed(QStringLiteral("Quenlark was not allowed to view your YouTube account: the YouTube scope was "
                                              "not granted. Please sign in again and check \"View your YouTube account\"."),
                               reply);
        if (current.refreshToken.isEmpty())
            return loginFailed(QStringLiteral("Google did not return a refresh token, so the sign-in cannot be kept. "
                                              "Please sign in again."),
                               reply);
        lookUpUser(c, std::move(current), reply, generation);
    });
}

void Session::lookUpUser(const Config& c, Current current, std::shared_ptr<Reply<void>> reply, quint64 generation)
{
    QNetworkRequest request(c.userIdEndpoint);
    request.setRawHeader("Authorization", "Bearer " + current.token.accessToken.toUtf8());
    send(request, nullptr, [this, current, reply, generation](const Http& http) mutable {
        if (generation != _generation)
            return loginFailed(QStringLiteral("The sign-in was cancelled."), reply);
        if (!http.networkError.isEmpty())
            return loginFailed(QStringLiteral("Could not reach Google to read your YouTube channel: %1").arg(http.networkError), reply);
        if (!http.ok())
            return loginFailed(QStringLiteral("Could not read your YouTube channel (HTTP %1).").arg(http.status), reply);

        // YouTube's channel list gives the channel id, OpenID's userinfo the subject.
        QString id;
        // An empty items list needs no check of its own: at(0) then yields an undefined value,
        // which turns into an empty id and fails below.
        if (http.json.contains(QStringLiteral("items")))
            id = http.json.value(QStringLiteral("items")).toArray().at(0).toObject().value(QStringLiteral("id")).toString();
        else
            id = http.json.value(QStringLiteral("sub")).toString();
        if (id.isEmpty())
            return loginFailed(QStringLiteral("Google did not name a YouTube channel for this account."), reply);
        // The id has to serve as a folder name, and "default" is what token() and logout() take to
        // mean that nobody is signed in, so an account may not carry it.
        if (!Common::FileSystem::isSafeName(id) || id == QLatin1String("default"))
            return loginFailed(QStringLiteral("Google returned a user id that cannot be used as a folder name."), reply);
        current.userId = id;

        _store->write(id, current.refreshToken, [this, current, reply, generation](const QString& error) {
            if (generation != _generation)
                return loginFailed(QStringLiteral("The sign-in was cancelled."), reply);
            if (!error.isEmpty()) {
                // A grant nobody can use again must not stay valid at Google.
                const QString message =
                    QStringLiteral("Could not keep the sign-in in the system's secret store: %1. Please sign in again.").arg(error);
                // The login failure is posted from the callback, so it comes after the revocation
                // attempt, whether or not that worked.
                return revoke(current.refreshToken, QStringLiteral("Auth/Login"),
                              [this, message, reply] { loginFailed(message, reply); });
            }
            // The order matters: the new generation silences a refresh still running for the
            // previous user, failWaiting() answers that user's callers and clears _refreshing, and
            // only then does the new user take over.
            ++_generation;
            failWaiting(accessError(notSignedIn));
            _current = current;
            Common::NotificationCenter::post(Common::loginFinished, {{QStringLiteral("id"), current.userId}});
            reply->finish();
        });
    });
}

// Sign-out

void Session::logout(std::shared_ptr<Reply<void>> reply)
{
    closeListener();
    _pending.reset();
    // Sign-ins and refreshes under way now find a changed generation and drop their answers, so
    // none of them can fill _current again.
    ++_generation;
    failWaiting(accessError(notSignedIn));

    QString user = Common::FileSystem::user();
    QString known;
    if (_current) {
        user = _current->userId;
        // Google ends the whole grant for either kind of token. The refresh token is preferred
        // because an access token may have expired. The value is copied out before _current is
        // reset.
        known = !_current->refreshToken.isEmpty() ? _current->refreshToken : _current->token.accessToken;
    }
    _current.reset();

    const auto finished = [reply] {
        Common::NotificationCenter::post(Common::logoutFinished);
        reply->finish();
    };
    const bool hasUser = Common::FileSystem::isSafeName(user) && user != QLatin1String("default");
    if (!hasUser)
        return finished();

    // Handed to revoke() as its callback, so the stored token is removed whether or not Google
    // could be reached. A failed removal is reported, and the sign-out finishes regardless.
    const auto forget = [this, user, finished] {
        _store->remove(user, [finished](const QString& error) {
            if (!error.isEmpty())
                Common::report(QStringLiteral("Could not remove the sign-in from the secret store: %1").arg(error),
                               QStringLiteral("Auth/Logout"), QStringLiteral("start()"));
            finished();
        });
    };
    const QString file = QStringLiteral("Auth/Logout");
    if (!known.isEmpty())
        return revoke(known, file, forget);
    // With no token in memory, as after a restart, the stored one is fetched. If it is empty,
    // revoke() moves straight on to forget.
    _store->read(user, [this, file, forget](const QString& token, const QString&) { revoke(token, file, forget); });
}

void Session::revoke(const QString& token, const QString& file, std::function<void()> done)
{
    QString error;
    const auto c = config(&error);
    // done has to run on this path too, since a sign-out or a failed sign-in waits for it; it is
    // then called before revoke() returns.
    if (token.isEmpty() || !c)
        return done();
    // In the body, not the address, so that it shows up in no log of an address.
    const QByteArray form = formEncode({{QStringLiteral("token"), token}});
    send(QNetworkRequest(c->revokeEndpoint), &form, [file, done = std::move(done)](const Http& http) {
        if (!http.ok()) {
            const QString why = !http.networkError.isEmpty() ? http.networkError
                : http.oauthError().isEmpty()                ? QStringLiteral("HTTP %1").arg(http.status)
                                                             : http.oauthError();
            Common::report(QStringLiteral("Revoking the Google sign-in failed: %1").arg(why), file, QStringLiteral("revoke()"));
        }
        done();
    });
}

// Access tokens

void Session::token(std::shared_ptr<Reply<Token>> reply, bool forceRefresh)
{
    if (!_current) {
        const QString user = Common::FileSystem::user();
        if (!Common::FileSystem::isSafeName(user) || user == QLatin1String("default"))
            return reply->fail(accessError(notSignedIn));
        // After a restart: the refresh token is read from the store on the first refresh.
        _current = Current{user, {}, {}};
    }
    // A refresh already under way brings a new token anyway.
    if (forceRefresh && !_refreshing)
        _current->token = Token{};
    if (_current->token.isValid(refreshMarginSeconds))
        return reply->succeed(_current->token);
    // Parked before refresh() is called, because that can fail at once, for instance on a bad
    // setting, and failWaiting() only reaches replies already in the list.
    _waiting.append(std::move(reply));
    if (!_refreshing)
        refresh();
}

void Session::refresh()
{
    // _current must be set here. The flag makes later token() calls join this refresh; success and
    // failWaiting() clear it.
    _refreshing = true;
    const quint64 generation = _generation;
    if (!_current->refreshToken.isEmpty())
        return refreshWith(_current->refreshToken, generation);
    _store->read(_current->userId, [this, generation](const QString& token, const QString& error) {
        // Whoever changed the generation has already failed the waiting replies, and _refreshing
        // may now belong to a newer refresh, so nothing is touched here.
        if (generation != _generation)
            return;
        if (!error.isEmpty()) {
            // Forgetting the half-filled _current makes the next token() call start again from the
            // current user and read the store anew.
            _current.reset();
            return failWaiting(accessError(QStringLiteral("Could not read the sign-in from the system's secret store: %1").arg(error)));
        }
        if (token.isEmpty()) {
            _current.reset();
            return failWaiting(accessError(notSignedIn));
        }
        _current->refreshToken = token;
        refreshWith(token, generation);
    });
}

void Session::refreshWith(const QString& refreshToken, quint64 generation)
{
    QString error;
    const auto c = config(&error);
    // _current is kept, so a call made after the setting is corrected can succeed.
    if (!c)
        return failWaiting(accessError(error));
    QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("client_id"), c->clientId},
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("refresh_token"), refreshToken},
    };
    if (!c->clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), c->clientSecret});
    const QByteArray form = formEncode(fields);
    send(QNetworkRequest(c->tokenEndpoint), &form, [this, generation](const Http& http) {
        if (generation != _generation)
            return;
        if (http.ok() && !http.json.value(QStringLiteral("access_token")).toString().isEmpty()) {
            _current->token.accessToken = http.json.value(QStringLiteral("access_token")).toString();
            _current->token.expiresAt = expiryOf(http.json);
            const Token token = _current->token;
            // Cleared, and the list swapped for an empty one, before any reply is delivered, so
            // that a caller reacting to its result meets a settled state. The token is copied for
            // the same reason.
            _refreshing = false;
            for (const auto& waiting : std::exchange(_waiting, {}))
                waiting->succeed(token);
            return;
        }
        if (http.networkError.isEmpty() && http.oauthError() == QLatin1String("invalid_grant")) {
            // The grant is gone at Google (revoked, expired, or the password changed).
            const QString user = _current->userId;
            // Of the refresh failures only invalid_grant deletes the stored token; the others, a
            // timeout for example, keep it so that the next call can try again.
            _current.reset();
            _store->remove(user, [](const QString&) {});
            return failWaiting(accessError(signInExpired));
        }
        const QString why = !http.networkError.isEmpty() ? http.networkError
            : http.oauthError().isEmpty()                ? QStringLiteral("HTTP %1").arg(http.status)
                                                         : http.oauthError();
        failWaiting(accessError(QStringLiteral("Could not renew the access to YouTube: %1").arg(why)));
    });
}

void Session::failWaiting(const Common::Exception& error)
{
    // Sign-in and sign-out also call this when no refresh runs; it then finds an empty list and
    // only clears the flag.
    _refreshing = false;
    for (const auto& waiting : std::exchange(_waiting, {}))
        waiting->fail(error);
}

void Session::closeListener()
{
    if (_listener) {
        // Stopped at once to free the port, but deleted later, since this can run inside the
        // listener's own redirect callback.
        _listener->stop();
        _listener->deleteLater();
    }
    _listener = nullptr;
}

// HTTP

QNetworkAccessManager& Session::network()
{
    if (!_network)
        _network = new QNetworkAccessManager(this);
    return *_network;
}

void Session::send(const QNetworkRequest& base, const QByteArray* form, std::function<void(const Http&)> done)
{
    QNetworkRequest request(base);
    // This limits a silent connection, the deadline below the whole exchange: an answer trickling
    // in every 20 seconds passes the 30 second limit but is stopped after 60 by default.
    request.setTransferTimeout(transferTimeoutMs);
    // A redirect would carry the form (secrets included) elsewhere: treat it as a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply;
    if (form) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = network().post(request, *form);
    } else {
        reply = network().get(request);
    }
    bool set = false;
    const int deadline = Common::Store::value(Settings::requestDeadline).toInt(&set);
    Common::setDeadline(*reply, set && deadline > 0 ? deadline : Settings::defaultRequestDeadlineMs);
    // abort() still ends in the finished signal, so done runs for an oversized answer as well.
    connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->bytesAvailable() > maxAnswer)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        Http http;
        // No status means that no HTTP answer came, and reads as 0. The deadline is tested first,
        // because an answer cut off in its body already has a status such as 200. A body that is
        // no JSON object leaves json empty, so callers have to check the fields they need.
        http.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (Common::missedDeadline(*reply))
            http.networkError = QStringLiteral("no complete answer in time");
        else if (http.status == 0)
            http.networkError = reply->errorString();
        else
            http.json = QJsonDocument::fromJson(reply->read(maxAnswer)).object();
        done(http);
    });
}

} // namespace Auth
