#include "core/Services.h"
#include "core/Authentication.h"
#include "core/DownloadProgress.h"
#include "core/DownloadRun.h"
#include "core/ServiceTimer.h"
#include "shared/Settings.h"
#include "toolkit/Dialogs.h"

#include <common/Dispatch.h>
#include <common/Exception.h>
#include <common/Report.h>
#include <data/Repository.h>
#include <services/ServiceHelper.h>
#include <services/SubscriptionService.h>
#include <services/VideoService.h>

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace quenlark {

namespace {

const QString source = QStringLiteral("Quenlark/Services");

// A new access token when YouTube refused the one a service was given. The renewal runs on the
// main thread; the framework only watches the future, so no thread waits for it (a quit while
// it is under way would wait for that thread).
std::function<QFuture<QString>()> tokenRefresher(std::weak_ptr<Authentication> authentication)
{
    return [authentication] {
        const auto auth = authentication.lock();
        if (!auth)
            throw Common::Exception(QStringLiteral("Nobody is signed in to YouTube. Please sign in again."), source,
                                    QStringLiteral("refreshToken()"));
        return auth->auth.access.token(true).then([](const Auth::Token& token) { return token.accessToken; });
    };
}

// The sign-in's own errors are written for the user; the others come from reading the database.
DownloadFailure tokenStepFailure(const std::exception& error)
{
    const auto* own = dynamic_cast<const Common::Exception*>(&error);
    if (own && own->file().startsWith(QLatin1String("Auth/")))
        return {DownloadFailure::signIn, own->message()};
    return {DownloadFailure::reading, {}};
}

} // namespace

Services::Services() = default;

Services::~Services()
{
    // Nothing is left to store a result for.
    if (const auto run = currentRun())
        run->cancel();
}

std::shared_ptr<DownloadRun> Services::currentRun() const
{
    QMutexLocker lock(&_mutex);
    return _current;
}

bool Services::isCurrent(const std::shared_ptr<DownloadRun>& run) const
{
    QMutexLocker lock(&_mutex);
    return run && run == _current;
}

bool Services::isRunning() const
{
    return currentRun() != nullptr;
}

void Services::cancel()
{
    // Copies: a cancel can empty the fields.
    if (auto subscription = subscriptionService)
        subscription->cancel();
    if (auto video = videoService)
        video->cancel();
}

void Services::start(bool manual)
{
    // One run at a time, whoever starts it: two runs side by side would both find the same new
    // videos and count them twice.
    if (downloadInProgress || isRunning())
        return;
    if (manual) {
        // A run now would ask YouTube nothing, and would still count as one of the manual runs.
        if (const QDateTime until = ::Services::ServiceHelper::pausedUntil(); until.isValid()) {
            Dialogs::showDownloadPaused(DownloadProgress::resumeTime(until));
            return;
        }
        if (!::Services::ServiceHelper::isServiceAllowedToRun()) {
            Dialogs::showDownloadLimit(::Services::ServiceHelper::wait);
            return;
        }
        downloadInProgress = true;
    }

    auto run = std::make_shared<DownloadRun>(weak_from_this(), manual);
    {
        QMutexLocker lock(&_mutex);
        _current = run;
    }
    // The run can be stopped from its first moment on, before its service exists.
    subscriptionService = std::make_shared<ServiceHandle>(run, ::Services::ServiceType::subscription);
    startSubscriptionService(run);

    if (manual) {
        _timer->restart();
        DownloadProgress::refreshToolbar();
    } else {
        ::Services::ServiceHelper::runs = 3;
    }
}

void Services::startWithToken(std::shared_ptr<DownloadRun> run, const QString& function, Prepare prepare)
{
    const std::weak_ptr<Services> self = weak_from_this();
    const std::weak_ptr<Authentication> authentication = Common::Container::shared<Authentication>();
    QFuture<Auth::Token> token = _authentication->auth.access.token();
    (void)token.then(QtFuture::Launch::Async, [self, run, authentication, function,
                                               prepare = std::move(prepare)](QFuture<Auth::Token> future) {
        const auto services = self.lock();
        if (!services || run->isCancelled())
            return;
        try {
            std::function<void()> launch =
                prepare(*services, future.result().accessToken, tokenRefresher(authentication));
            Common::Dispatch::main([self, run, launch = std::move(launch)] {
                const auto services = self.lock();
                if (!services || !services->isCurrent(run) || run->isCancelled())
                    return;
                launch();
            });
        } catch (const std::exception& error) {
            Common::report(error, source, function);
            run->fail(tokenStepFailure(error));
            Common::Dispatch::main([self, run] {
                if (const auto services = self.lock())
                    services->endRun(run, false);
            });
        }
    });
}

void Services::startSubscriptionService(std::shared_ptr<DownloadRun> run)
{
    startWithToken(run, QStringLiteral("startSubscriptionService()"),
                   [run](Services& services, const QString& token, Refresher refreshToken) {
                       ::Services::SubscriptionConfig config(token, services._repository->channels.get(0, 0));
                       config.refreshToken = std::move(refreshToken);
                       return std::function<void()>([run, config = std::move(config)]() mutable {
                           auto service = std::make_shared<::Services::SubscriptionService>(
                               run, std::move(config), std::make_shared<::Services::SubscriptionResult>());
                           run->setSubscription(service);
                           service->start();
                       });
                   });
}

void Services::startVideoService(std::shared_ptr<DownloadRun> run)
{
    startWithToken(run, QStringLiteral("startVideoService()"),
                   [run](Services& services, const QString& token, Refresher refreshToken) {
                       QStringList channelIds;
                       for (const Data::Channel& channel : services._repository->channels.get(0, 2))
                           channelIds.append(channel.id);
                       // Only the ids the feeds name are looked up: reading every stored id
                       // would make each refresh cost the size of the database.
                       ::Services::VideoConfig config(token, {}, channelIds, durationFilter, durationFilterSeconds);
                       config.storedVideos = [videos = services._repository->videos](const QStringList& ids) {
                           return videos.stored(ids);
                       };
                       config.refreshToken = std::move(refreshToken);
                       return std::function<void()>([run, config = std::move(config)]() mutable {
                           auto service = std::make_shared<::Services::VideoService>(
                               run, std::move(config), std::make_shared<::Services::VideoResult>());
                           run->setVideo(service);
                           service->start();
                       });
                   });
}

void Services::endRun(const std::shared_ptr<DownloadRun>& run, bool cancelled)
{
    {
        QMutexLocker lock(&_mutex);
        // A call for no particular run ends nothing that has started since.
        if (run != _current)
            return;
        _current.reset();
    }
    downloadInProgress = false;
    if (cancelled) {
        subscriptionService.reset();
        videoService.reset();
    }
    DownloadProgress::ended(run && !cancelled ? DownloadProgress::failureText(run->failure()) : QString());
}

} // namespace quenlark
