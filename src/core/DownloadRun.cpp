/*
 * Carries one download run from the services' callbacks to the window and to the stored result.
 * Window work goes through whileCurrent to the main thread, while results are stored on a thread
 * pool. The mutex guards the two service pointers and the failure, and the cancelled flag is
 * atomic, so callbacks may come from other threads. The run must be owned by a shared_ptr, because
 * queued work keeps it alive through shared_from_this.
 */
#include "core/DownloadRun.h"
#include "core/DownloadProgress.h"

#include <common/Dispatch.h>
#include <services/SubscriptionService.h>
#include <services/VideoService.h>

#include <QtConcurrent/QtConcurrentRun>

namespace quenlark {

using ::Services::ServiceType;

DownloadRun::DownloadRun(std::weak_ptr<Services> services, bool manual) : manual(manual), _services(std::move(services)) {}

void DownloadRun::cancel()
{
    // The exchange lets one caller through. Cancelling a service can report back through
    // serviceCancelled into this method, and that second entry stops here.
    if (_cancelled.exchange(true))
        return;
    // The getter returns a copy and releases the mutex, so the service is cancelled without the
    // lock held and may call back into this run.
    if (const auto service = subscription())
        service->cancel();
    if (const auto service = video())
        service->cancel();
    // Also when no service exists yet, or the one that does has already reported.
    Common::Dispatch::main([services = _services, self = shared_from_this()] {
        if (const auto s = services.lock())
            s->endRun(self, true);
    });
}

std::shared_ptr<::Services::SubscriptionService> DownloadRun::subscription() const
{
    QMutexLocker lock(&_mutex);
    return _subscription;
}

std::shared_ptr<::Services::VideoService> DownloadRun::video() const
{
    QMutexLocker lock(&_mutex);
    return _video;
}

void DownloadRun::setSubscription(std::shared_ptr<::Services::SubscriptionService> service)
{
    QMutexLocker lock(&_mutex);
    _subscription = std::move(service);
}

void DownloadRun::setVideo(std::shared_ptr<::Services::VideoService> service)
{
    QMutexLocker lock(&_mutex);
    _video = std::move(service);
}

void DownloadRun::fail(DownloadFailure failure)
{
    QMutexLocker lock(&_mutex);
    // A later failure leaves the first one in place.
    if (_failure.kind == DownloadFailure::none)
        _failure = std::move(failure);
}

DownloadFailure DownloadRun::failure() const
{
    QMutexLocker lock(&_mutex);
    return _failure;
}

void DownloadRun::whileCurrent(std::function<void(Services&)> work)
{
    if (_cancelled)
        return;
    Common::Dispatch::main([services = _services, self = shared_from_this(), work = std::move(work)] {
        const auto s = services.lock();
        // Checked again on the main thread: the run may have been cancelled or replaced while the
        // work waited in the queue.
        if (s && s->isCurrent(self) && !self->isCancelled())
            work(*s);
    });
}

void DownloadRun::serviceStarted(ServiceType type)
{
    whileCurrent([type](Services&) { DownloadProgress::started(type); });
}

void DownloadRun::serviceProgress(ServiceType type, int value)
{
    whileCurrent([type, value](Services&) { DownloadProgress::progressed(type, value); });
}

void DownloadRun::serviceFinished(ServiceType type)
{
    if (_cancelled)
        return;
    whileCurrent([type](Services&) {
        // Cleared before finished(), whose toolbar refresh would otherwise run with the flag still
        // set.
        if (type == ServiceType::video)
            Services::downloadInProgress = false;
        DownloadProgress::finished(type);
    });
    // The result is stored beside the window's update, off the main thread.
    (void)QtConcurrent::run([services = _services, self = shared_from_this(), type] {
        // Services is held weakly, so a result that arrives after it is gone is dropped.
        const auto s = services.lock();
        if (!s)
            return;
        if (type == ServiceType::subscription)
            s->subscriptionServiceFinished(self);
        else
            s->videoServiceFinished(self);
    });
}

void DownloadRun::serviceCancelled(ServiceType)
{
    // Also a cancel the framework made itself (the application quitting) ends the whole run.
    cancel();
}

ServiceHandle::ServiceHandle(std::shared_ptr<DownloadRun> run, ServiceType type) : _run(std::move(run)), _type(type) {}

void ServiceHandle::cancel()
{
    _run->cancel();
}

std::shared_ptr<::Services::Service> ServiceHandle::service() const
{
    if (_type == ServiceType::subscription)
        return _run->subscription();
    return _run->video();
}

} // namespace quenlark
