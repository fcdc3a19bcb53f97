/*
 * Runs GET requests with a bound on how many are in flight and hands each answer to the call's
 * handler. A call goes from the queue into flight and then to its handler, back to the queue after
 * a delay, or to a waiting list while the access token is renewed. The queue, lists and counters
 * have no locks and rely on calls and signals coming on one thread. The token is renewed at most
 * once per client, and a call is repeated at most once for a refused token. After abort() no
 * further handler is started.
 */
#include "services/api/Client.h"
#include "services/api/Parse.h"

#include <common/NetworkThread.h>

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace Services::api {

namespace {
// Qt 6.4 keeps at most six HTTP/1.1 connections per host and manager. Google answers over
// HTTP/2, where one connection carries every request, but an HTTP/1.1 server would hold the run
// to six at a time: a few managers side by side reach the bound there too.
constexpr int managerCount = 3;
constexpr qint64 maxBody = 32 * 1024 * 1024;

QList<QNetworkAccessManager*> pool(QNetworkAccessManager& base)
{
    // Confined to the network thread; the extra managers die with the base one.
    static QPointer<QNetworkAccessManager> owner;
    static QList<QPointer<QNetworkAccessManager>> extras;
    // A QPointer turns null when its manager is deleted, so a new base manager is noticed even at
    // the old address, and dead extras are skipped below.
    if (owner != &base) {
        owner = &base;
        extras.clear();
        for (int i = 1; i < managerCount; ++i)
            extras.append(new QNetworkAccessManager(&base));
    }
    QList<QNetworkAccessManager*> list{&base};
    for (const auto& m : extras)
        if (m)
            list.append(m.data());
    return list;
}

struct Renewed {
    bool ok = false;
    QString token;
    QString error;
};

// Of a renewal that has finished.
Renewed outcome(QFuture<QString> renewal)
{
    try {
        renewal.waitForFinished(); // returns at once; throws what the renewal failed with
        const QString token = renewal.resultCount() > 0 ? renewal.result() : QString();
        if (token.isEmpty())
            return {false, {}, QStringLiteral("no token came back")};
        return {true, token, {}};
    } catch (const std::exception& e) {
        return {false, {}, QString::fromUtf8(e.what())};
    } catch (...) {
        return {false, {}, QStringLiteral("unknown failure")};
    }
}

// The token goes only where the call was addressed: same scheme, host and port.
bool sameOrigin(const QUrl& from, const QUrl& to)
{
    const auto port = [](const QUrl& url) {
        // A port left out counts as the scheme's own, so https without a port equals https with
        // 443.
        return url.port(url.scheme() == QLatin1String("https") ? 443 : url.scheme() == QLatin1String("http") ? 80 : -1);
    };
    const QUrl target = from.resolved(to);
    return target.scheme() == from.scheme() && target.host() == from.host() && port(target) == port(from);
}

bool retryable(const Reply& reply)
{
    // Status 0 stands for no HTTP answer at all. A 403 is ambiguous: a rate limit passes with
    // time, while a missing permission would come back the same.
    if (reply.status == 0 || reply.status == 429 || (reply.status >= 500 && reply.status <= 599))
        return true;
    return reply.status == 403 && isRateLimitReason(reply.reason());
}
} // namespace

QString Reply::reason() const
{
    return errorReason(body);
}

QString Reply::describe() const
{
    if (status == 0)
        return errorText.isEmpty() ? QStringLiteral("no answer") : errorText;
    QString text = QStringLiteral("HTTP %1").arg(status);
    const QString message = errorMessage(body);
    if (!message.isEmpty())
        text += QStringLiteral(": ") + message;
    else if (!reason().isEmpty())
        text += QStringLiteral(": ") + reason();
    if (!errorText.isEmpty())
        text += QStringLiteral(" (") + errorText + QStringLiteral(")");
    return text;
}

// A limit below 1 would keep pump() from ever sending, so it is raised to 1.
Client::Client(QNetworkAccessManager& manager, QString token, std::function<QFuture<QString>()> refreshToken, int limit)
    : _managers(pool(manager)), _token(std::move(token)), _refreshToken(std::move(refreshToken)), _limit(qMax(1, limit))
{
}

Client::~Client()
{
    abort();
}

void Client::get(Call call, Handler handler)
{
    if (_aborted)
        return;
    _queue.push_back(Pending{std::move(call), std::move(handler)});
    pump();
}

bool Client::isIdle() const
{
    return _queue.empty() && _inFlight.isEmpty() && _waitingForToken.isEmpty() && _delayed == 0 && !_refreshing;
}

void Client::abort()
{
    if (_aborted)
        return;
    // Set first and never reset: retry timers and a running renewal are not cancelled, but find
    // the flag and call no handler.
    _aborted = true;
    _queue.clear();
    _waitingForToken.clear();
    const auto replies = _inFlight.keys();
    _inFlight.clear();
    // Deleting a reply aborts its request. abort() itself would race with answers that the
    // transfer thread has already posted (and warn about a second error).
    for (QNetworkReply* reply : replies) {
        reply->disconnect(this);
        reply->deleteLater();
    }
}

void Client::pump()
{
    // Authorized calls set aside during a renewal take no slot, so the loop goes on to calls
    // without the token, which are sent as usual.
    while (!_aborted && _inFlight.size() < _limit && !_queue.empty()) {
        Pending pending = std::move(_queue.front());
        _queue.pop_front();
        // Calls with the token wait while it is renewed rather than fail with the old one.
        if (_refreshing && pending.call.authorized) {
            _waitingForToken.append(std::move(pending));
            continue;
        }
        send(std::move(pending));
    }
}

void Client::send(Pending pending)
{
    QNetworkAccessManager* manager = _managers.first();
    for (QNetworkAccessManager* m : _managers)
        if (_load.value(m) < _load.value(manager))
            manager = m;
    QNetworkRequest request(pending.call.url);
    request.setTransferTimeout(pending.call.timeoutMs);
    // Google's APIs look for the word gzip in the user agent, besides the Accept-Encoding header,
    // before they compress an answer.
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Quenlark (gzip)"));
    if (pending.call.authorized) {
        request.setRawHeader("Authorization", "Bearer " + _token.toUtf8());
        // Qt then holds a redirect until redirectAllowed() is emitted, so the token is not sent on
        // before sameOrigin() has compared the target with the call's first address.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    // Remembers which token the request carries; finished() needs it to tell a refusal of the old
    // token from one of the current.
    pending.generation = _generation;
    QNetworkReply* reply = manager->get(request);
    Common::setDeadline(*reply, pending.call.deadlineMs);
    if (pending.call.authorized)
        connect(reply, &QNetworkReply::redirected, this, [reply, origin = pending.call.url](const QUrl& target) {
            if (sameOrigin(origin, target)) {
                emit reply->redirectAllowed();
                return;
            }
            // The mark must be set before abort(), which can emit finished() at once; the client's
            // finished() reads it to name the cause.
            reply->setProperty("quenlarkRedirectRefused", true);
            reply->abort();
        });
    reply->setProperty("quenlarkManager", QVariant::fromValue(static_cast<QObject*>(manager)));
    _load[manager] += 1;
    _inFlight.insert(reply, std::move(pending));
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > maxBody) {
            reply->setProperty("quenlarkTooLarge", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void Client::finished(QNetworkReply* reply)
{
    reply->deleteLater();
    auto it = _inFlight.find(reply);
    if (it == _inFlight.end())
        return;
    Pending pending = std::move(it.value());
    _inFlight.erase(it);
    auto* manager = static_cast<QNetworkAccessManager*>(reply->property("quenlarkManager").value<QObject*>());
    _load[manager] -= 1;

    Reply answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply is closed and has nothing to read.
    if (reply->isOpen())
        answer.body = reply->readAll();
    if (answer.status == 0)
        answer.errorText = reply->errorString();
    // Answers that another try would not mend.
    const auto giveUp = [&](int status, const QString& why) {
        // Drops the body too, and uses up the attempts, because a status of 0 would otherwise
        // count as worth a retry.
        answer = Reply{status, {}, why};
        pending.attempt = pending.call.retries;
    };
    if (Common::missedDeadline(*reply))
        giveUp(0, QStringLiteral("no complete answer within %1 s").arg(qMax(1, pending.call.deadlineMs / 1000)));
    else if (reply->property("quenlarkTooLarge").toBool() || answer.body.size() > maxBody)
        giveUp(0, QStringLiteral("the answer is too large"));
    else if (reply->property("quenlarkRedirectRefused").toBool())
        giveUp(answer.status, QStringLiteral("redirected to another address"));

    // Say calls A, B and C go out with the first token. A's 401 starts the renewal, and B's,
    // arriving meanwhile, joins the waiting list. C's arrives when the new token is there, so C is
    // queued again at once. A second 401 for one of them is delivered to its handler, and so is a
    // 401 that comes after a failed renewal.
    if (answer.status == 401 && pending.call.authorized) {
        if (pending.generation < _generation && !pending.authRetried) {
            // Sent before the token was renewed: once more with the new one.
            pending.authRetried = true;
            _queue.push_front(std::move(pending));
            pump();
            return;
        }
        if (!pending.authRetried && (_refreshing || (!_refreshTried && _refreshToken))) {
            pending.authRetried = true;
            _waitingForToken.append(std::move(pending));
            if (!_refreshing)
                startRefresh();
            pump();
            return;
        }
    } else if (retryable(answer) && pending.attempt < pending.call.retries) {
        // The waits are 300 ms, then 900, 1800 and 2700: from the second retry on, 300 * 3 *
        // attempt.
        const int delay = 300 * (pending.attempt == 0 ? 1 : 3 * pending.attempt);
        pending.attempt += 1;
        // The call has left _inFlight, so its slot is free while it waits; this count keeps
        // isIdle() false meanwhile.
        _delayed += 1;
        auto shared = std::make_shared<Pending>(std::move(pending));
        QTimer::singleShot(delay, this, [this, shared] {
            _delayed -= 1;
            if (_aborted)
                return;
            _queue.push_front(std::move(*shared));
            pump();
        });
        pump();
        return;
    }
    deliver(pending, answer);
    pump();
}

void Client::deliver(Pending& pending, const Reply& reply)
{
    if (_aborted)
        return;
    pending.handler(reply);
}

void Client::startRefresh()
{
    // Not reset after the renewal, so a token that is refused again cannot start one renewal after
    // another.
    _refreshTried = true;
    _refreshing = true;
    QFuture<QString> future;
    // A callback that throws is turned into a failed future, so both kinds of failure take the
    // same path through outcome().
    try {
        future = _refreshToken();
    } catch (...) {
        future = QtFuture::makeExceptionalFuture<QString>(std::current_exception());
    }
    // Watched, never waited for: the renewal may need the main thread, which may be waiting for
    // the thread pool or this thread.
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const Renewed renewed = outcome(watcher->future());
        refreshed(renewed.ok, renewed.token, renewed.error);
    });
    watcher->setFuture(future);
}

void Client::refreshed(bool ok, const QString& token, const QString& error)
{
    // Cleared before pump(), which would otherwise set the authorized calls aside again.
    _refreshing = false;
    if (_aborted)
        return;
    QList<Pending> waiting = std::move(_waitingForToken);
    _waitingForToken.clear();
    if (ok) {
        _token = token;
        _generation += 1;
        // Goes from back to front to keep the order: with A and B waiting and C queued, the queue
        // becomes A, B, C.
        for (auto it = waiting.rbegin(); it != waiting.rend(); ++it)
            _queue.push_front(std::move(*it));
        pump();
        return;
    }
    // The waiting calls, sent before or not, all get this answer. Calls still queued go out with
    // the old token and report their own refusal, as no second renewal starts.
    Reply failure;
    failure.status = 401;
    failure.errorText = QStringLiteral("the access token could not be renewed: ") + error;
    for (Pending& pending : waiting) {
        if (_aborted)
            return;
        deliver(pending, failure);
    }
    pump();
}

} // namespace Services::api
