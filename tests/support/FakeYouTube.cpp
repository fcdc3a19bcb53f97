/*
 * Serves invented channels and videos through the YouTube API paths and the channel feed, out of
 * one list in memory that tests fill and change. mount() routes the four endpoints to handle(),
 * which counts the call, settles sign-in, quota and planned failures, and only then lets the
 * endpoint's own method build the answer. Channels and videos draw their numbers from one serial,
 * from which their ids, titles and dates follow, so the data is the same in each run. The arrival
 * times kept by handle() let maxConcurrent() work out afterwards how many requests were open
 * together. start() or mount() has to come before configure() and the endpoint getters, which need
 * the server.
 */
#include "FakeYouTube.h"

#include <services/Settings.h>
#include <common/Store.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

namespace {
const QString apiPath = QStringLiteral("/youtube/v3/");
const QString feedPath = QStringLiteral("/feeds/videos.xml");
// Dates are counted from here: subscriptions go back one day per number, videos go forward one
// minute per number.
const QDateTime epoch(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC);

LoopbackServer::Response json(const QJsonObject& object)
{
    return LoopbackServer::Response::json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

LoopbackServer::Response googleError(int status)
{
    // Statuses without a fixture of their own, such as 400 or 500, get the backend error body with
    // the status that was asked for.
    QString name = QStringLiteral("error-backend.json");
    if (status == 401)
        name = QStringLiteral("error-401.json");
    else if (status == 403)
        name = QStringLiteral("error-quota.json");
    else if (status == 404)
        name = QStringLiteral("error-playlist-not-found.json");
    auto response = LoopbackServer::Response::json(FakeYouTube::fixture(name));
    response.status = status;
    return response;
}

QString iso(const QDateTime& date)
{
    // The conversion to UTC makes the text end in "Z", as in "2024-01-01T12:00:00Z".
    return date.toUTC().toString(Qt::ISODate);
}

QJsonObject thumbnails(const QString& url)
{
    QJsonObject object;
    // The size is added to the address, so each size has a URL of its own: ".../channel-1" gives
    // ".../channel-1-medium".
    for (const char* size : {"default", "medium", "high"})
        object.insert(QLatin1String(size), QJsonObject{{QStringLiteral("url"), url + QLatin1Char('-') + QLatin1String(size)}});
    return object;
}
} // namespace

FakeYouTube::FakeYouTube(QObject* parent) : QObject(parent) {}
FakeYouTube::~FakeYouTube() = default;

QByteArray FakeYouTube::fixture(const QString& name)
{
    // Found from the path of this source file, so the source tree must be present when the tests
    // run.
    QFile file(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/fixtures/youtube/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("FakeYouTube: missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

void FakeYouTube::start()
{
    // Only a server made here is owned; _server just points at whichever server was mounted last.
    _own = std::make_unique<LoopbackServer>();
    mount(*_own);
}

// Adds the endpoints to a server that the caller keeps, so one server can carry other routes too.
// The routes hold `this`: this object must live as long as the server takes requests, and the
// server as long as this object uses its address.
void FakeYouTube::mount(LoopbackServer& server)
{
    _server = &server;
    server.route(apiPath + QStringLiteral("subscriptions"), [this](const Request& r) { return handle(QStringLiteral("subscriptions"), r); });
    server.route(apiPath + QStringLiteral("playlistItems"), [this](const Request& r) { return handle(QStringLiteral("playlistItems"), r); });
    server.route(apiPath + QStringLiteral("videos"), [this](const Request& r) { return handle(QStringLiteral("videos"), r); });
    server.route(feedPath, [this](const Request& r) { return handle(QStringLiteral("feed"), r); });
}

QUrl FakeYouTube::apiEndpoint() const
{
    return _server->url(apiPath);
}

QUrl FakeYouTube::feedEndpoint() const
{
    return _server->url(feedPath);
}

void FakeYouTube::configure() const
{
    Common::Store::setValue(Services::Settings::apiEndpoint, apiEndpoint().toString());
    Common::Store::setValue(Services::Settings::feedEndpoint, feedEndpoint().toString());
}

QString FakeYouTube::channelId(int n)
{
    // Always 24 characters for numbers up to 18 digits: 7 gives "UCfake000000000000000007".
    // playlistItems() depends on the "UC" at the start.
    return QStringLiteral("UCfake%1").arg(n, 18, 10, QLatin1Char('0'));
}

QString FakeYouTube::videoId(int n)
{
    // Number 7 gives "v0000000007", 11 characters.
    return QStringLiteral("v%1").arg(n, 10, 10, QLatin1Char('0'));
}

FakeYouTube::Channel* FakeYouTube::channel(const QString& id)
{
    // The pointer leads into `channels` itself, so changes through it show in later answers; do
    // not keep it once the list changes.
    for (Channel& c : channels)
        if (c.id == id)
            return &c;
    return nullptr;
}

FakeYouTube::Channel& FakeYouTube::addChannel(int videos)
{
    // The videos take the numbers after the channel's. With the serial at 0, addChannel(2) makes
    // channel 1 with videos 2 and 3, and the next channel is number 4.
    const int n = ++_serial;
    Channel c;
    c.id = channelId(n);
    c.title = QStringLiteral("Channel %1").arg(n);
    c.description = QStringLiteral("About channel %1").arg(n);
    c.thumbnail = QStringLiteral("https://yt3.example/channel-%1").arg(n);
    c.subscribed = epoch.addDays(-n);
    channels.append(c);
    // The list holds a copy, so the videos must go to the element in the list and not to the local
    // one. The returned reference should not be kept across another addChannel().
    Channel& added = channels.last();
    for (int i = 0; i < videos; ++i)
        addVideo(added);
    return added;
}

FakeYouTube::Video& FakeYouTube::addVideo(Channel& channel)
{
    const int n = ++_serial;
    Video v;
    v.id = videoId(n);
    v.title = QStringLiteral("Video %1 of %2").arg(n).arg(channel.title);
    v.description = QStringLiteral("Description of video %1").arg(n);
    // The remainder spreads the videos over seven tags, "tag0" to "tag6": video 9 gets "tag2".
    v.tags = {QStringLiteral("tag%1").arg(n % 7), QStringLiteral("fake")};
    // Lengths from 2:03 upwards, never under the default filter.
    v.duration = QStringLiteral("PT%1M%2S").arg(2 + n % 40).arg(3 + n % 50);
    v.published = epoch.addSecs(qint64(n) * 60);
    // Later videos have later dates, so putting each at the front keeps the uploads newest first.
    // The playlist and the feed send them in this order.
    channel.uploads.prepend(v);
    return channel.uploads.first();
}

int FakeYouTube::totalCalls() const
{
    int n = 0;
    for (int c : _calls)
        n += c;
    return n;
}

int FakeYouTube::maxConcurrent() const
{
    // Every answer leaves `latency` after its request came: the requests open at a moment are
    // those that came within the latency before it.
    int most = 0;
    // A sliding window over the arrival times, which are in ascending order. With a latency of 100
    // and arrivals at 0, 40 and 120, the third drops the first (120 apart) but keeps the second
    // (80 apart), so the result is 2. With no latency the window never holds more than one
    // request.
    qsizetype first = 0;
    for (qsizetype i = 0; i < _received.size(); ++i) {
        while (first < i && _received[i] - _received[first] >= latency)
            ++first;
        most = qMax(most, int(i - first + 1));
    }
    return most;
}

void FakeYouTube::resetCounters()
{
    // Planned failures are placed by the number of calls, so clearing the calls starts their
    // counting again too. The clock runs on, which keeps the arrival times ascending.
    _calls.clear();
    _received.clear();
    _units = 0;
}

LoopbackServer::Response FakeYouTube::handle(const QString& endpoint, const Request& request)
{
    // The number of earlier calls to this endpoint, so the first call has index 0. Calls refused
    // below are counted as well.
    const int index = _calls.value(endpoint);
    _calls[endpoint] = index + 1;
    if (!_clock.isValid())
        _clock.start();
    _received.append(_clock.elapsed());
    // The feed needs no sign-in and uses no quota.
    const bool api = endpoint != QLatin1String("feed");
    Response response;
    // When a test sets `authorize`, it decides alone and accessToken is not looked at.
    const bool signedIn = !api
                          || (authorize ? authorize(request) : request.header("authorization") == "Bearer " + accessToken.toUtf8());
    // A planned failure skips `after` calls and then fails `times` calls, or all later ones if
    // `times` is negative. With after 2 and times 1, only the third call fails. Sign-in and quota
    // are judged first, so a call refused there still uses up its place in this count.
    const auto failure = failures.constFind(endpoint);
    if (!signedIn) {
        response = googleError(401);
    } else if (api && quotaLimit >= 0 && _units >= quotaLimit) {
        // Neither this refusal nor the 401 costs a unit. A negative quotaLimit means no limit, and
        // 0 refuses each signed-in API call.
        response = googleError(403);
    } else if (failure != failures.cend() && index >= failure->after && (failure->times < 0 || index < failure->after + failure->times)) {
        response = googleError(failure->status);
        // Adds 1 for an API call and 0 for the feed: a call that fails on purpose still costs
        // quota.
        _units += api;
    } else {
        _units += api;
        if (endpoint == QLatin1String("subscriptions"))
            response = subscriptions(request);
        else if (endpoint == QLatin1String("playlistItems"))
            response = playlistItems(request);
        else if (endpoint == QLatin1String("videos"))
            response = videos(request);
        else
            response = feed(request);
    }
    // Refusals wait as long as real answers; maxConcurrent() counts on this one delay for all.
    response.delay = latency;
    return response;
}

int FakeYouTube::pageStart(const Request& request) const
{
    const QString token = request.query.queryItemValue(QStringLiteral("pageToken"));
    // The token is "p" and the index of the first item, so "p50" starts at 50. A missing or
    // unreadable token starts at the beginning.
    return token.startsWith(QLatin1Char('p')) ? qMax(0, token.mid(1).toInt()) : 0;
}

int FakeYouTube::pageLength(const Request& request) const
{
    bool ok = false;
    const int asked = request.query.queryItemValue(QStringLiteral("maxResults")).toInt(&ok);
    // pageSize lets a test force short pages: asking for 50 with a pageSize of 2 gives 2. Without
    // a readable maxResults the length is 5, or less if pageSize is smaller.
    return qBound(1, ok ? asked : 5, qMin(50, pageSize));
}

LoopbackServer::Response FakeYouTube::subscriptions(const Request& request)
{
    if (request.query.queryItemValue(QStringLiteral("mine")) != QLatin1String("true")
        || !request.query.queryItemValue(QStringLiteral("part")).contains(QLatin1String("snippet")))
        return googleError(400);
    // Filtered before paging, so page positions count subscribed channels only. The list is built
    // anew for each request, so a change between two pages shifts what the next one holds.
    QList<const Channel*> subscribed;
    for (const Channel& c : channels)
        if (c.isSubscribed)
            subscribed.append(&c);
    const int start = pageStart(request);
    const int length = pageLength(request);
    QJsonArray items;
    // A start past the end gives an empty page and no error.
    for (int i = start; i < qMin<qsizetype>(subscribed.size(), start + length); ++i) {
        const Channel& c = *subscribed[i];
        QJsonObject snippet{
            {QStringLiteral("publishedAt"), iso(c.subscribed)},
            {QStringLiteral("title"), c.title},
            {QStringLiteral("description"), c.description},
            {QStringLiteral("resourceId"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("youtube#channel")}, {QStringLiteral("channelId"), c.id}}},
            {QStringLiteral("channelId"), QStringLiteral("UCfakeUser_0123456789abcd")},
            {QStringLiteral("thumbnails"), thumbnails(c.thumbnail)},
        };
        items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("youtube#subscription")},
                                 {QStringLiteral("id"), QStringLiteral("sub-") + c.id},
                                 {QStringLiteral("snippet"), snippet}});
    }
    // reportedTotal lets a test announce a total that differs from the real number; the paging
    // below still goes by the real one.
    QJsonObject page{{QStringLiteral("kind"), QStringLiteral("youtube#subscriptionListResponse")},
                     {QStringLiteral("items"), items},
                     {QStringLiteral("pageInfo"), QJsonObject{{QStringLiteral("totalResults"), reportedTotal.value_or(double(subscribed.size()))},
                                                              {QStringLiteral("resultsPerPage"), length}}}};
    // With 5 channels and pages of 2, the pages start at 0, 2 and 4. The first two carry "p2" and
    // "p4", and the last has no token, which ends the paging.
    if (start + length < subscribed.size())
        page.insert(QStringLiteral("nextPageToken"), QStringLiteral("p%1").arg(start + length));
    return json(page);
}

LoopbackServer::Response FakeYouTube::playlistItems(const Request& request)
{
    const QString playlist = request.query.queryItemValue(QStringLiteral("playlistId"));
    // The uploads playlist has the channel's id with "UU" in place of "UC", so swapping the prefix
    // back finds the channel.
    Channel* c = playlist.startsWith(QLatin1String("UU")) ? channel(QStringLiteral("UC") + playlist.mid(2)) : nullptr;
    if (!c || !c->hasPlaylist)
        return googleError(404);
    const int start = pageStart(request);
    const int length = pageLength(request);
    QJsonArray items;
    // Videos that are not `listed` still appear here, though videos() leaves them out, so a client
    // can meet an id for which it gets no details.
    for (int i = start; i < qMin<qsizetype>(c->uploads.size(), start + length); ++i) {
        const Video& v = c->uploads[i];
        QJsonObject snippet{{QStringLiteral("publishedAt"), iso(v.published)},
                            {QStringLiteral("channelId"), c->id},
                            {QStringLiteral("title"), v.title},
                            {QStringLiteral("playlistId"), playlist},
                            {QStringLiteral("position"), i},
                            {QStringLiteral("resourceId"), QJsonObject{{QStringLiteral("kind"), QStringLiteral("youtube#video")}, {QStringLiteral("videoId"), v.id}}}};
        QJsonObject details{{QStringLiteral("videoId"), v.id}, {QStringLiteral("videoPublishedAt"), iso(v.published)}};
        items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("youtube#playlistItem")},
                                 {QStringLiteral("snippet"), snippet},
                                 {QStringLiteral("contentDetails"), details}});
    }
    QJsonObject page{{QStringLiteral("kind"), QStringLiteral("youtube#playlistItemListResponse")},
                     {QStringLiteral("items"), items},
                     {QStringLiteral("pageInfo"), QJsonObject{{QStringLiteral("totalResults"), int(c->uploads.size())},
                                                              {QStringLiteral("resultsPerPage"), length}}}};
    if (start + length < c->uploads.size())
        page.insert(QStringLiteral("nextPageToken"), QStringLiteral("p%1").arg(start + length));
    return json(page);
}

LoopbackServer::Response FakeYouTube::videos(const Request& request)
{
    // Full decoding also splits ids whose commas were sent as %2C. Empty parts are dropped before
    // the limit of 50 is checked.
    const QStringList ids = request.query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (ids.isEmpty() || ids.size() > 50)
        return googleError(400);
    // Points into `channels`, which must not change while the answer is built. If two videos share
    // an id, the one added to the index last wins.
    QHash<QString, QPair<const Channel*, const Video*>> index;
    for (const Channel& c : channels)
        for (const Video& v : c.uploads)
            index.insert(v.id, {&c, &v});
    QJsonArray items;
    // Items follow the order of the request, and an id asked for twice is answered twice.
    for (const QString& id : ids) {
        // An unknown id yields a pair of null pointers. It is left out without an error, so the
        // answer may hold fewer items than were asked for.
        const auto found = index.value(id);
        if (!found.second || !found.second->listed)
            continue;
        const Video& v = *found.second;
        QJsonArray tags;
        for (const QString& tag : v.tags)
            tags.append(tag);
        // `owner` makes a video belong to another channel than the one whose uploads list it; the
        // channel title stays that of the listing channel.
        QJsonObject snippet{{QStringLiteral("publishedAt"), iso(v.published)},
                            {QStringLiteral("channelId"), v.owner.isEmpty() ? found.first->id : v.owner},
                            {QStringLiteral("title"), v.title},
                            {QStringLiteral("description"), v.description},
                            {QStringLiteral("channelTitle"), found.first->title},
                            {QStringLiteral("liveBroadcastContent"), v.live}};
        // A video without tags has no "tags" field at all, rather than an empty list.
        if (!tags.isEmpty())
            snippet.insert(QStringLiteral("tags"), tags);
        items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("youtube#video")},
                                 {QStringLiteral("id"), v.id},
                                 {QStringLiteral("snippet"), snippet},
                                 {QStringLiteral("contentDetails"), QJsonObject{{QStringLiteral("duration"), v.duration}}}});
    }
    return json(QJsonObject{{QStringLiteral("kind"), QStringLiteral("youtube#videoListResponse")},
                            {QStringLiteral("items"), items},
                            {QStringLiteral("pageInfo"), QJsonObject{{QStringLiteral("totalResults"), int(items.size())},
                                                                     {QStringLiteral("resultsPerPage"), int(items.size())}}}});
}

LoopbackServer::Response FakeYouTube::feed(const Request& request)
{
    const Channel* c = channel(request.query.queryItemValue(QStringLiteral("channel_id")));
    if (!c)
        return Response::error(404, "not found");
    // Read from the channel that was asked for, before feedOf can switch to another.
    if (c->feedFails)
        return Response::error(500, "feed unavailable");
    // With feedOf set, `c` becomes that other channel, and everything below, its id included,
    // describes it instead of the one requested. Only one step is followed: the other channel's
    // own feedOf is not looked at.
    if (!c->feedOf.isEmpty() && !(c = channel(c->feedOf)))
        return Response::error(404, "not found");
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    const QString atom = QStringLiteral("http://www.w3.org/2005/Atom");
    const QString yt = QStringLiteral("http://www.youtube.com/xml/schemas/2015");
    const QString media = QStringLiteral("http://search.yahoo.com/mrss/");
    // The namespaces are declared before the first element so that the root carries them and the
    // elements use these prefixes instead of generated ones.
    w.writeNamespace(yt, QStringLiteral("yt"));
    w.writeNamespace(media, QStringLiteral("media"));
    w.writeDefaultNamespace(atom);
    w.writeStartDocument();
    w.writeStartElement(atom, QStringLiteral("feed"));
    // The feed's id leaves out the "UC" of the channel id, while the channelId element below has
    // it in full.
    w.writeTextElement(atom, QStringLiteral("id"), QStringLiteral("yt:channel:") + c->id.mid(2));
    w.writeTextElement(yt, QStringLiteral("channelId"), c->id);
    w.writeTextElement(atom, QStringLiteral("title"), c->title);
    // At most the first 15 uploads, which are the newest as long as they were added by addVideo().
    for (int i = 0; i < qMin<qsizetype>(15, c->uploads.size()); ++i) {
        const Video& v = c->uploads[i];
        w.writeStartElement(atom, QStringLiteral("entry"));
        w.writeTextElement(atom, QStringLiteral("id"), QStringLiteral("yt:video:") + v.id);
        w.writeTextElement(yt, QStringLiteral("videoId"), v.id);
        w.writeTextElement(yt, QStringLiteral("channelId"), c->id);
        w.writeTextElement(atom, QStringLiteral("title"), v.title);
        w.writeTextElement(atom, QStringLiteral("published"), iso(v.published));
        w.writeStartElement(media, QStringLiteral("group"));
        w.writeTextElement(media, QStringLiteral("title"), v.title);
        w.writeEmptyElement(media, QStringLiteral("thumbnail"));
        // The attribute has to follow its empty element directly, before anything else is written.
        w.writeAttribute(QStringLiteral("url"), QStringLiteral("https://i.ytimg.com/vi/%1/hqdefault.jpg").arg(v.id));
        w.writeTextElement(media, QStringLiteral("description"), v.description);
        // Closes the media group; the next call closes the entry.
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return Response::ok(xml, "application/atom+xml; charset=UTF-8");
}
