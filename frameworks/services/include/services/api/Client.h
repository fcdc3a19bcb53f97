#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace Services::api {

struct Reply {
    int status = 0;     // HTTP status; 0 when no answer came
    QByteArray body;
    QString errorText;  // why no answer came, or why the token could not be renewed

    bool ok() const { return status >= 200 && status < 300; }
    QString reason() const; // the API's error reason, if any
    // For error entries: the status and Google's message, or the transport error.
    QString describe() const;
};

// The requests of one run, on the network thread. At most `limit` are in flight; the rest wait
// in order. Server trouble (5xx, 429, rate limits, dropped connections) is retried with back-off;
// a 401 renews the token once per run and sends the call again. abort() drops everything and
// no handler is called after it.
class Client : public QObject {
public:
    struct Call {
        QUrl url;
        bool authorized = true; // carries the access token; API calls cost quota, feeds do not
        int retries = 2;
        int timeoutMs = 30000;  // the longest wait for the next byte
        int deadlineMs = 120000; // the longest wait for the whole answer
    };
    using Handler = std::function<void(const Reply&)>;

    static constexpr int defaultLimit = 16;

    Client(QNetworkAccessManager& manager, QString token, std::function<QFuture<QString>()> refreshToken,
           int limit = defaultLimit);
    ~Client() override;

    void get(Call call, Handler handler);
    void abort();
    bool isAborted() const { return _aborted; }
    // Nothing queued, in flight, waiting for a retry or for a new token.
    bool isIdle() const;

private:
    struct Pending {
        Call call;
        Handler handler;
        int attempt = 0;
        int generation = 0; // which token it was sent with
        bool authRetried = false;
    };

    void pump();
    void send(Pending pending);
    void finished(QNetworkReply* reply);
    void deliver(Pending& pending, const Reply& reply);
    void startRefresh();
    void refreshed(bool ok, const QString& token, const QString& error);

    QList<QNetworkAccessManager*> _managers;
    QHash<QNetworkAccessManager*, int> _load;
    std::deque<Pending> _queue;
    QHash<QNetworkReply*, Pending> _inFlight;
    QList<Pending> _waitingForToken;
    int _delayed = 0;
    QString _token;
    std::function<QFuture<QString>()> _refreshToken;
    int _generation = 0;
    bool _refreshTried = false;
    bool _refreshing = false;
    bool _aborted = false;
    int _limit;
};

} // namespace Services::api
