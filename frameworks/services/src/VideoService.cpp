/*
 * Finds videos of a set of channels that are not stored yet and fetches their details from
 * YouTube. Each channel is read from its feed or, failing that, its uploads playlist; the ids pass
 * one filter into a batch shared by all channels, and the answers sort them into results, filtered
 * and pending. The callbacks share the job's members, so the end is found by counting: all
 * channels done, no batch waiting, as many batches answered as sent. What the run learns is
 * gathered apart from the loaded state and written when the results are published.
 */
#include "services/VideoService.h"
#include "services/Job.h"
#include "services/State.h"
#include "services/api/Client.h"
#include "services/api/Duration.h"
#include "services/api/Feed.h"
#include "services/api/Parse.h"

#include <common/Exception.h>

#include <QDateTime>
#include <QUrlQuery>

namespace Services {

namespace {
const QString readFeed = QStringLiteral("readFeed()");
const QString readPlaylist = QStringLiteral("readPlaylist()");
const QString readVideos = QStringLiteral("readVideos()");
const QString rememberVideos = QStringLiteral("rememberVideos()");

constexpr int batchSize = 50;
// A channel read before whose feed shows only new videos may have many more: read its playlist
// up to the first known one, within reason. A channel never read gets its newest page.
constexpr int knownChannelPages = 20;
constexpr int newChannelPages = 1;
// Live streams, premieres and ids YouTube does not show are looked up again after this long.
constexpr qint64 recheckSeconds = 3600;

class VideoJob : public Job {
public:
    VideoJob(std::weak_ptr<ServiceDelegate> delegate, VideoConfig config, std::shared_ptr<VideoResult> result)
        : Job(ServiceType::video, std::move(delegate)), _c(std::move(config)), _result(std::move(result))
    {
        setConfig(&_c);
    }

protected:
    void run() override
    {
        // Leaving here keeps _now at 0, which tells publish() that there is nothing to save.
        if (const auto problem = preflight(readFeed)) {
            addError(*problem);
            finish();
            return;
        }
        _now = QDateTime::currentSecsSinceEpoch();
        // -1 means no filter. A negative setting becomes 0, which filters nothing either, as no
        // length is below 0.
        _threshold = _c.durationFilter ? qMax(0, _c.durationFilterSeconds) : -1;
        try {
            _state = State::load(_c.stateFile);
        } catch (const Common::Exception& e) {
            // The run goes on with an empty state: ids filtered or pending before are judged as
            // new, and each channel gets the page limit of one never read.
            addError(error(e.message(), rememberVideos));
        }
        // A repeated channel would be requested twice and have its videos published twice.
        for (const QString& id : _c.channelIds)
            if (!_channelSet.contains(id)) {
                _channelSet.insert(id);
                _channels.append(id);
            }
        if (_channels.isEmpty())
            return finish();
        for (const QString& channel : std::as_const(_channels))
            requestFeed(channel);
    }

    void addError(const ServiceError& error) override { _errors.append(error); }

    void publish() override
    {
        // The lists are cleared first, so they hold this run only. Videos follow in channel order
        // and idCount gives the length of each channel's stretch; videoMetadata has the same
        // order, because received() appends to both lists together. A channel without new videos
        // has no entry in idCount.
        VideoResult& r = *_result;
        r.errors = _errors;
        r.videos.clear();
        r.videoMetadata.clear();
        r.idCount.clear();
        for (const QString& channel : std::as_const(_channels)) {
            const auto videos = _videos.value(channel);
            if (videos.isEmpty())
                continue;
            r.videos.append(videos);
            r.videoMetadata.append(_metadata.value(channel));
            r.idCount.insert(channel, int(videos.size()));
        }
        if (_now == 0)
            return;
        try {
            // Comes after the results are filled in, so a state that cannot be saved adds an error
            // but keeps the videos.
            State::apply(_c.stateFile, _changes, _now);
        } catch (const Common::Exception& e) {
            r.errors.append(error(e.message(), rememberVideos));
        }
    }

private:
    QUrl api(const QString& method, const QUrlQuery& query) const
    {
        // The method is resolved as a relative address and replaces whatever follows the
        // endpoint's last slash: `videos` on the path /a/b/ gives /a/b/videos, but on /a/b it
        // gives /a/videos.
        QUrl url = _c.apiEndpoint.resolved(QUrl(method));
        url.setQuery(query);
        return url;
    }

    bool isStored(const QString& id) const { return _c.videoIds.contains(id) || _stored.contains(id); }

    // Any id this user's runs have met: the line between what is new and what is not.
    bool isSeen(const QString& id) const
    {
        // Filtered and pending ids count although they are not stored; otherwise a full feed of
        // videos that are all too short would look like a gap and send the run to the playlist.
        return isStored(id) || _state.filtered.contains(id) || _state.pending.contains(id) || _candidates.contains(id);
    }

    // Asks the configuration's look-up which of the ids a feed or page names are stored, before
    // any of them is judged. False when the run has stopped for its failure.
    bool lookUp(const QStringList& ids, const QString& function)
    {
        if (!_c.storedVideos)
            return true;
        QStringList unknown;
        for (const QString& id : ids)
            if (!isStored(id) && !_candidates.contains(id))
                unknown.append(id);
        if (unknown.isEmpty())
            return true;
        try {
            _stored.unite(_c.storedVideos(unknown));
        } catch (const std::exception& e) {
            // Common::Exception's what() is its message.
            stop(error(QStringLiteral("The stored videos could not be read: %1").arg(QString::fromUtf8(e.what())), function));
            return false;
        }
        return true;
    }

    void requestFeed(const QString& channel)
    {
        QUrl url = _c.feedEndpoint;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("channel_id"), channel);
        url.setQuery(query);
        // The feed is free and the playlist stands in for it: no retries, a short wait.
        api::Client::Call call{url, false, 0, 15000, 30000};
        client().get(call, [this, channel](const api::Reply& reply) {
            if (!isRunning())
                return;
            const auto feed = reply.ok() ? api::Feed::parse(reply.body) : std::nullopt;
            // Another channel's feed tells nothing about this one's uploads.
            if (!feed || feed->channelId != channel)
                return requestPlaylist(channel, {}, 0);
            QStringList ids;
            for (const auto& entry : feed->entries)
                ids.append(entry.videoId);
            if (!lookUp(ids, readFeed))
                return;
            // Has to be settled before the loop with consider(), which adds ids to _candidates and
            // so makes them seen.
            bool anySeen = false;
            for (const auto& entry : feed->entries)
                anySeen = anySeen || isSeen(entry.videoId);
            // A full feed without one seen id may have cut off further new videos, so the playlist
            // is read instead. One seen id shows that the feed reaches back to known videos; a
            // feed below capacity is taken as complete.
            if (feed->entries.size() >= api::Feed::capacity && !anySeen)
                return requestPlaylist(channel, {}, 0);
            for (const auto& entry : feed->entries)
                consider(entry.videoId);
            channelDone(channel, true);
        });
    }

    void requestPlaylist(const QString& channel, const QString& pageToken, int page)
    {
        const QString playlist = api::uploadsPlaylist(channel);
        if (playlist.isEmpty()) {
            addError(error(QStringLiteral("\"%1\" is not a channel id.").arg(channel.left(64)), readPlaylist));
            return channelDone(channel, false);
        }
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("part"), QStringLiteral("contentDetails"));
        query.addQueryItem(QStringLiteral("playlistId"), playlist);
        query.addQueryItem(QStringLiteral("maxResults"), QString::number(batchSize));
        if (!pageToken.isEmpty())
            query.addQueryItem(QStringLiteral("pageToken"), pageToken);
        client().get({api(QStringLiteral("playlistItems"), query)}, [this, channel, page](const api::Reply& reply) {
            if (!isRunning())
                return;
            if (!reply.ok()) {
                // A channel without uploads has no uploads playlist.
                if (reply.status == 404 && reply.reason() == QLatin1String("playlistNotFound"))
                    return channelDone(channel, true);
                if (failedFatally(reply, readPlaylist))
                    return;
                addError(error(QStringLiteral("The uploads of channel %1 could not be read: %2").arg(channel, reply.describe()),
                               readPlaylist));
                return channelDone(channel, false);
            }
            const auto items = api::PlaylistPage::parse(reply.body);
            if (!items) {
                addError(error(QStringLiteral("The uploads of channel %1 could not be read: the answer is not a playlist.").arg(channel),
                               readPlaylist));
                return channelDone(channel, false);
            }
            if (!lookUp(items->videoIds, readPlaylist))
                return;
            bool reachedKnown = false;
            for (const QString& id : items->videoIds) {
                // Asked before consider(), which would itself make the id seen. The known id is
                // still considered, because a pending one may be due for another look-up and a
                // filtered one may pass a changed threshold.
                reachedKnown = isSeen(id);
                consider(id);
                if (reachedKnown)
                    break;
            }
            // Pages count from 0, so at 50 ids a page a new channel stops after page 0 with up to
            // 50 ids and a known one after page 19 with up to 1000. Reaching the cap counts as
            // complete.
            const int cap = _state.channels.contains(channel) ? knownChannelPages : newChannelPages;
            if (reachedKnown || items->nextPageToken.isEmpty() || page + 1 >= cap)
                return channelDone(channel, true);
            requestPlaylist(channel, items->nextPageToken, page + 1);
        });
    }

    // An id from a feed or playlist: queued for `videos` unless it is stored, left out by the
    // filter as it stands, or waiting for its next look-up.
    void consider(const QString& id)
    {
        if (isStored(id) || _candidates.contains(id))
            return;
        const auto filtered = _state.filtered.constFind(id);
        // The remembered length is judged against the present threshold: 45 s stays out at 60, but
        // at 30 it falls through and is looked up again, as it is with the filter off.
        if (filtered != _state.filtered.cend() && _threshold >= 0 && filtered->value < _threshold) {
            _changes.filtered.insert(id, State::Entry{filtered->value, _now});
            return;
        }
        const auto pending = _state.pending.constFind(id);
        // The first field stays the time of the last look-up and just the second is renewed, so
        // repeated sightings do not put off the next look-up. Looked up at 1000, an id waits at
        // 4599 (3599 s) and is queued at 4600 (3600 s).
        if (pending != _state.pending.cend() && _now - pending->value < recheckSeconds) {
            _changes.pending.insert(id, State::Entry{pending->value, _now});
            return;
        }
        _candidates.insert(id);
        _batch.append(id);
        if (_batch.size() >= batchSize)
            requestVideos();
    }

    void requestVideos()
    {
        const QStringList ids = _batch.mid(0, batchSize);
        _batch.remove(0, ids.size());
        if (ids.isEmpty())
            return;
        // Counted before the call, so that maybeFinish() cannot take the run for complete while an
        // answer is due.
        _batchesSent += 1;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("part"), QStringLiteral("snippet,contentDetails"));
        query.addQueryItem(QStringLiteral("id"), ids.join(QLatin1Char(',')));
        query.addQueryItem(QStringLiteral("maxResults"), QString::number(batchSize));
        client().get({api(QStringLiteral("videos"), query)}, [this, ids](const api::Reply& reply) {
            if (!isRunning())
                return;
            // Failed batches count as answered too, or the counts would never meet and the run
            // would not end.
            _batchesDone += 1;
            const auto items = reply.ok() ? api::VideoItem::parse(reply.body) : std::nullopt;
            if (!reply.ok() && failedFatally(reply, readVideos))
                return;
            if (!items) {
                // Not stored, so the next run finds these ids again.
                addError(error(QStringLiteral("The details of %1 new video(s) could not be read: %2")
                                   .arg(ids.size())
                                   .arg(reply.ok() ? QStringLiteral("the answer is not a video list.") : reply.describe()),
                               readVideos));
            } else {
                received(ids, *items);
            }
            updateProgress();
            maybeFinish();
        });
    }

    void received(const QStringList& ids, const QList<api::VideoItem>& items)
    {
        QSet<QString> answered;
        for (const api::VideoItem& item : items) {
            // A video belongs to the channel YouTube names, whichever feed or playlist showed it.
            const QString& channel = item.channelId;
            // Without the channel test a video of a foreign channel would be marked resolved and
            // then lost, as publish() walks _channels alone.
            if (!_candidates.contains(item.id) || !_channelSet.contains(channel) || answered.contains(item.id))
                continue;
            answered.insert(item.id);
            _changes.resolved.insert(item.id);
            if (item.live == QLatin1String("live") || item.live == QLatin1String("upcoming")) {
                // No length yet; stored once it is over.
                _changes.pending.insert(item.id, State::Entry{_now, _now});
                continue;
            }
            const api::Duration duration = api::Duration::parse(item.duration);
            // A length that cannot be parsed is not held against the video: it is kept, with an
            // empty duration text. With a threshold of 60, PT59S is filtered and PT1M is kept.
            if (_threshold >= 0 && duration.valid && duration.seconds < _threshold) {
                _changes.filtered.insert(item.id, State::Entry{duration.seconds, _now});
                continue;
            }
            Data::Video video;
            video.id = item.id;
            video.channelId = channel;
            video.title = item.title;
            video.duration = duration.text();
            video.published = item.published;
            _videos[channel].append(video);
            _metadata[channel].append(Data::VideoMetadata{item.id, item.description, item.tags});
        }
        // Deleted or private videos are simply missing from the answer; a video of a channel
        // outside this run waits for a later look-up in the same way.
        for (const QString& id : ids)
            if (!answered.contains(id)) {
                _changes.resolved.insert(id);
                _changes.pending.insert(id, State::Entry{_now, _now});
            }
    }

    bool failedFatally(const api::Reply& reply, const QString& function)
    {
        // On true the run has been stopped and the caller must return without channelDone() or
        // maybeFinish(). A used-up quota or a refused sign-in would fail further calls as well;
        // other failures are left to the caller, which reports them and carries on.
        if (reply.status == 403 && api::isQuotaReason(reply.reason())) {
            stopForQuota(function);
            return true;
        }
        if (reply.status == 401) {
            stop(error(QStringLiteral("YouTube did not accept the sign-in: %1").arg(reply.describe()), function));
            return true;
        }
        return false;
    }

    void channelDone(const QString& channel, bool complete)
    {
        // A channel that could not be read still counts as done below, so the run can end, but it
        // is not recorded as read.
        if (complete)
            _changes.channels.insert(channel);
        _channelsDone += 1;
        // After the last channel no more ids can come, so the rest of the batch goes out. This
        // must precede maybeFinish(), which then sees a batch sent but not answered and waits.
        if (_channelsDone == _channels.size())
            while (!_batch.isEmpty())
                requestVideos();
        updateProgress();
        maybeFinish();
    }

    void updateProgress()
    {
        // Channels carry most of the work; the detail calls the last tenth.
        const int channels = int(90LL * _channelsDone / qMax<qsizetype>(1, _channels.size()));
        int details = 0;
        // Held at 0 until the last channel is done, because the number of batches may grow until
        // then and the progress would fall back. With 3 of 4 channels done it is 90 * 3 / 4 = 67;
        // with all done and 1 of 2 batches answered, 90 + 5 = 95.
        if (_channelsDone == _channels.size())
            details = _batchesSent == 0 ? 10 : 10 * _batchesDone / _batchesSent;
        progress(channels + details);
    }

    void maybeFinish()
    {
        if (isRunning() && _channelsDone == _channels.size() && _batch.isEmpty() && _batchesDone == _batchesSent)
            finish();
    }

    const VideoConfig _c;
    const std::shared_ptr<VideoResult> _result;
    QStringList _channels;
    QSet<QString> _channelSet;
    State _state;
    State::Changes _changes;
    QSet<QString> _stored; // what the look-up found stored
    qint64 _now = 0;
    int _threshold = -1;
    QSet<QString> _candidates; // video ids queued for or sent to `videos`
    QStringList _batch;
    int _batchesSent = 0;
    int _batchesDone = 0;
    int _channelsDone = 0;
    QHash<QString, QList<Data::Video>> _videos;
    QHash<QString, QList<Data::VideoMetadata>> _metadata;
    QList<ServiceError> _errors;
};
} // namespace

// The base is built before the members, so the job gets its copy of config before the parameter is
// moved into the member.
VideoService::VideoService(std::weak_ptr<ServiceDelegate> delegate, VideoConfig config, std::shared_ptr<VideoResult> result)
    : Service(std::make_shared<VideoJob>(std::move(delegate), config, ensure(result))),
      config(std::move(config)),
      result(std::move(result))
{
}

} // namespace Services
