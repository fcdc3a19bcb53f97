/*
 * Lists the user's subscriptions page by page and compares them with the stored channels. run()
 * asks for the first page; received() sorts its items and then asks for the next page or ends the
 * run, so only one page is requested at a time. Findings gather in the job's own fields and reach
 * the shared result in publish(), which is why a cancelled run leaves that result untouched.
 */
#include "services/SubscriptionService.h"
#include "services/Job.h"
#include "services/api/Client.h"
#include "services/api/Parse.h"

#include <common/Identifier.h>

#include <QSet>
#include <QUrlQuery>

namespace Services {

namespace {
const QString listing = QStringLiteral("listSubscriptions()");
// 50 per page: far more pages than anyone's subscriptions fill.
constexpr int maxPages = 2000;

class SubscriptionJob : public Job {
public:
    SubscriptionJob(std::weak_ptr<ServiceDelegate> delegate, SubscriptionConfig config,
                    std::shared_ptr<SubscriptionResult> result)
        : Job(ServiceType::subscription, std::move(delegate)), _c(std::move(config)), _result(std::move(result))
    {
        // The base reads the token and endpoints through this pointer; _c is a member of the same
        // object, so it lives as long as the base needs it.
        setConfig(&_c);
    }

protected:
    void run() override
    {
        if (const auto problem = preflight(listing)) {
            addError(*problem);
            // A refused run still ends as finished, with the problem in the result's errors, and
            // no request is sent.
            finish();
            return;
        }
        for (const Data::Channel& channel : _c.channels)
            _stored.insert(channel.id);
        requestPage({});
    }

    void addError(const ServiceError& error) override { _errors.append(error); }

    void publish() override
    {
        SubscriptionResult& r = *_result;
        r.errors = _errors;
        r.channels = _channels;
        r.channelMetadata = _metadata;
        // Cleared before the early return, so an incomplete listing leaves no removals behind.
        r.removed.clear();
        // A channel missing from a listing that stopped early, or that had a bad item, may
        // still be subscribed: deleting it would throw away its videos and categories.
        if (!_complete || !_errors.isEmpty())
            return;
        // The stored list may name a channel twice: with A, B, B stored and only A listed, B is
        // reported once.
        QSet<QString> reported;
        for (const Data::Channel& channel : _c.channels)
            if (!_listed.contains(channel.id) && !reported.contains(channel.id)) {
                r.removed.append(channel.id);
                reported.insert(channel.id);
            }
    }

private:
    void requestPage(const QString& pageToken)
    {
        // Resolving keeps the base's path only because ServiceConfig made it end in a slash.
        QUrl url = _c.apiEndpoint.resolved(QUrl(QStringLiteral("subscriptions")));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("part"), QStringLiteral("snippet"));
        query.addQueryItem(QStringLiteral("mine"), QStringLiteral("true"));
        query.addQueryItem(QStringLiteral("maxResults"), QStringLiteral("50"));
        if (!pageToken.isEmpty())
            query.addQueryItem(QStringLiteral("pageToken"), pageToken);
        url.setQuery(query);
        client().get({url}, [this](const api::Reply& reply) { received(reply); });
    }

    void received(const api::Reply& reply)
    {
        if (!isRunning())
            return;
        if (!reply.ok()) {
            // A 403 can have other causes; only a quota reason stores the pause that holds back
            // later runs too.
            if (reply.status == 403 && api::isQuotaReason(reply.reason()))
                return stopForQuota(listing);
            if (reply.status == 401)
                return stop(error(QStringLiteral("YouTube did not accept the sign-in: %1").arg(reply.describe()), listing));
            // The client has already done its retries by now, so the listing ends here. _complete
            // stays false and no channel is reported as removed.
            return stop(error(QStringLiteral("The subscriptions could not be listed: %1").arg(reply.describe()), listing));
        }
        const auto page = api::SubscriptionPage::parse(reply.body);
        if (!page)
            return stop(error(QStringLiteral("The subscriptions could not be listed: the answer is not a subscription list."), listing));
        // The listing goes on, and new channels are still reported, but this error makes publish()
        // hold back the removals.
        if (page->malformed > 0)
            addError(error(QStringLiteral("%1 subscription(s) came without a channel id.").arg(page->malformed), listing));
        for (const auto& item : page->items) {
            if (_listed.contains(item.channelId))
                continue;
            // Stored channels are entered as well, since publish() takes whatever is absent from
            // this set as unsubscribed. The check above also drops an item that shows up again on
            // a later page.
            _listed.insert(item.channelId);
            if (_stored.contains(item.channelId))
                continue;
            Data::Channel channel;
            channel.id = item.channelId;
            channel.parent = Common::Identifier::empty;
            channel.title = item.title;
            if (!item.thumbnail.isEmpty())
                channel.thumbnail = item.thumbnail;
            if (item.subscribed.isValid())
                channel.subscribed = item.subscribed;
            _channels.append(channel);
            _metadata.append(Data::ChannelMetadata{item.channelId, item.description});
        }
        _pages += 1;
        if (page->totalResults > 0) {
            // The total is Google's word and may be anything up to INT_MAX: wide arithmetic.
            const qint64 pages = (qint64(page->totalResults) + 49) / 50;
            // For 120 subscriptions, (120 + 49) / 50 gives 3 pages, so progress goes 33, 66 and
            // then 99 instead of 100; the last step belongs to finish().
            progress(int(qMin<qint64>(99, qint64(_pages) * 100 / pages)));
        }
        if (page->nextPageToken.isEmpty()) {
            // Only a page without a next token proves that the list was read to its end. This must
            // be set before finish(), because publish() tests it.
            _complete = true;
            return finish();
        }
        // A token seen before would send the run round in a circle; the page limit catches a list
        // that keeps producing new tokens.
        if (_tokens.contains(page->nextPageToken) || _pages >= maxPages)
            return stop(error(QStringLiteral("The subscription list does not end."), listing));
        _tokens.insert(page->nextPageToken);
        requestPage(page->nextPageToken);
    }

    const SubscriptionConfig _c;
    const std::shared_ptr<SubscriptionResult> _result;
    QSet<QString> _stored;
    QSet<QString> _listed;
    QSet<QString> _tokens;
    QList<Data::Channel> _channels;
    QList<Data::ChannelMetadata> _metadata;
    QList<ServiceError> _errors;
    int _pages = 0;
    bool _complete = false;
};
} // namespace

// The base is built before the members, so the job gets a copy of `config` here; moving it at that
// point would leave nothing for the public member.
SubscriptionService::SubscriptionService(std::weak_ptr<ServiceDelegate> delegate, SubscriptionConfig config,
                                         std::shared_ptr<SubscriptionResult> result)
    : Service(std::make_shared<SubscriptionJob>(std::move(delegate), config, ensure(result))),
      config(std::move(config)),
      result(std::move(result))
{
}

} // namespace Services
