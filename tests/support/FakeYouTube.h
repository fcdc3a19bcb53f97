#pragma once

#include "LoopbackServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

// The YouTube Data API (subscriptions, playlistItems, videos) and the channels' public feeds on
// 127.0.0.1, over a model account that tests change between runs. It counts calls and quota
// units (1 per API call, 0 per feed), can answer late, run out of quota, reject a token or fail
// an endpoint. start() gives it a server of its own; mount() adds its routes to another server,
// such as FakeGoogle's (it leaves /youtube/v3/channels to the sign-in fake).
class FakeYouTube : public QObject {
public:
    struct Video {
        QString id;
        QString title;
        QString description;
        QStringList tags;
        QString duration = QStringLiteral("PT10M"); // as the API writes it
        QDateTime published;
        QString live = QStringLiteral("none");      // "live", "upcoming"
        bool listed = true;                          // false: private or deleted, absent from `videos`
        QString owner;                               // the channel `videos` names; empty: the uploader
    };

    struct Channel {
        QString id;
        QString title;
        QString description;
        QString thumbnail;
        QDateTime subscribed;
        bool isSubscribed = true;
        bool feedFails = false;   // the feed answers 500
        bool hasPlaylist = true;  // false: playlistItems answers 404 playlistNotFound
        QString feedOf;           // its feed answers with this channel's feed (a mix-up at YouTube)
        QList<Video> uploads;     // newest first
    };

    // An endpoint that answers `status` (with Google's error for it) from call number `after` on
    // (0: from the first call), `times` times (-1: for good).
    struct Failure {
        int status = 500;
        int after = 0;
        int times = -1;
    };

    explicit FakeYouTube(QObject* parent = nullptr);
    ~FakeYouTube() override;

    void start();
    void mount(LoopbackServer& server);
    LoopbackServer& server() { return *_server; }
    QUrl apiEndpoint() const;  // ".../youtube/v3/"
    QUrl feedEndpoint() const; // ".../feeds/videos.xml"
    // Points the Services settings at this fake.
    void configure() const;

    // The account.
    QList<Channel> channels;
    Channel* channel(const QString& id);
    // A subscribed channel with `videos` uploads, the newest published first.
    Channel& addChannel(int videos = 0);
    // A new upload of `channel`, newer than its others.
    Video& addVideo(Channel& channel);
    static QString channelId(int n);
    static QString videoId(int n);

    // Behaviour.
    int latency = 0;             // milliseconds before each answer
    int pageSize = 50;           // the most items a page holds
    int quotaLimit = -1;         // units before every API call answers quotaExceeded; -1: none
    // What the subscription pages give as pageInfo.totalResults; unset: the true count.
    std::optional<double> reportedTotal;
    QString accessToken = QStringLiteral("fake-access-token");
    // Decides whether an API call is signed in; by default its bearer token must be accessToken.
    std::function<bool(const LoopbackServer::Request&)> authorize;
    // Endpoint ("subscriptions", "playlistItems", "videos", "feed") -> how it fails.
    QHash<QString, Failure> failures;

    // Counters.
    int units() const { return _units; }
    int calls(const QString& endpoint) const { return _calls.value(endpoint); }
    int totalCalls() const;
    // The most requests that waited for their answer at one time (with `latency` set).
    int maxConcurrent() const;
    void resetCounters();

    static QByteArray fixture(const QString& name);

private:
    using Request = LoopbackServer::Request;
    using Response = LoopbackServer::Response;

    Response handle(const QString& endpoint, const Request& request);
    Response subscriptions(const Request& request);
    Response playlistItems(const Request& request);
    Response videos(const Request& request);
    Response feed(const Request& request);
    int pageStart(const Request& request) const;
    int pageLength(const Request& request) const;

    std::unique_ptr<LoopbackServer> _own;
    LoopbackServer* _server = nullptr;
    QHash<QString, int> _calls;
    QList<qint64> _received; // when each request came, in ms of _clock
    QElapsedTimer _clock;
    int _units = 0;
    int _serial = 0;
};
