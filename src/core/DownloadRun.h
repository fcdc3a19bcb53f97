#pragma once

#include "core/Services.h"

#include <services/ServiceDelegate.h>
#include <services/ServiceType.h>

#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>

namespace Services {
class Service;
class SubscriptionService;
class VideoService;
} // namespace Services

namespace quenlark {

// Why a run did not bring everything, as the footer tells it after the run.
struct DownloadFailure {
    enum Kind {
        none,
        signIn,  // no access token; `message` is the sign-in's own words
        reading, // the stored subscriptions or videos could not be read
        listing, // the subscription service reported errors
        videos,  // the video service reported errors
        saving,  // a result could not be stored
    };
    Kind kind = none;
    QString message;
};

// One download run: its two services, once made, and whether it was cancelled. It is the
// services' delegate: started and progress show the phase, finished stores the result, then
// starts the next step or ends the run, cancelled ends it. Callbacks of a run that has ended
// (or was cancelled) change nothing.
class DownloadRun : public ::Services::ServiceDelegate, public std::enable_shared_from_this<DownloadRun> {
public:
    DownloadRun(std::weak_ptr<Services> services, bool manual);

    const bool manual;

    bool isCancelled() const { return _cancelled; }
    // Stops the run: its services (which report cancelled) and the steps still to come. The run
    // ends on the main thread. Any thread; later calls do nothing.
    void cancel();

    std::shared_ptr<::Services::SubscriptionService> subscription() const;
    std::shared_ptr<::Services::VideoService> video() const;
    void setSubscription(std::shared_ptr<::Services::SubscriptionService> service);
    void setVideo(std::shared_ptr<::Services::VideoService> service);

    // The first failure counts; any thread.
    void fail(DownloadFailure failure);
    DownloadFailure failure() const;

    // From the framework's network thread.
    void serviceStarted(::Services::ServiceType type) override;
    void serviceProgress(::Services::ServiceType type, int value) override;
    void serviceFinished(::Services::ServiceType type) override;
    void serviceCancelled(::Services::ServiceType type) override;

private:
    // Runs `work` on the main thread while this is still the run under way.
    void whileCurrent(std::function<void(Services&)> work);

    const std::weak_ptr<Services> _services;
    std::atomic<bool> _cancelled = false;
    mutable QMutex _mutex;
    std::shared_ptr<::Services::SubscriptionService> _subscription;
    std::shared_ptr<::Services::VideoService> _video;
    DownloadFailure _failure;
};

// A step of a run as the fields of Services hold it. Its cancel stops the whole run: the service
// of the step when it exists (it reports cancelled) and the steps still to come.
class ServiceHandle : public RunningService {
public:
    ServiceHandle(std::shared_ptr<DownloadRun> run, ::Services::ServiceType type);

    void cancel() override;
    // The framework's service of the step; empty until the step has made it.
    std::shared_ptr<::Services::Service> service() const;
    ::Services::ServiceType type() const { return _type; }
    const std::shared_ptr<DownloadRun>& run() const { return _run; }

private:
    const std::shared_ptr<DownloadRun> _run;
    const ::Services::ServiceType _type;
};

} // namespace quenlark
