#pragma once

#include <common/Container.h>

#include <QFuture>
#include <QMutex>
#include <QString>
#include <functional>
#include <atomic>
#include <memory>

// The framework's namespace of the same name is not declared here: code that uses this class
// with `using namespace quenlark` must not find two `Services`.

namespace Data {
class Repository;
class Schema;
} // namespace Data

namespace quenlark {

class Authentication;
class ServiceTimer;
class DownloadRun;

// A download service of the latest run, as far as the application stops it.
class RunningService {
public:
    virtual ~RunningService() = default;
    virtual void cancel() = 0;
};

// The download runs: the subscription service, then the video service of the active channels,
// each result stored in one transaction and then shown. One run at a time: a start of any kind
// while a run is under way returns and changes nothing. Each run owns its service objects and
// is their delegate (DownloadRun), so clearing the fields never frees a service still at work
// and a late callback of an ended run changes nothing.
//
// Made by the container, which holds it in a shared pointer; the runs only keep weak references
// to it.
class Services : public std::enable_shared_from_this<Services> {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The latest run's two steps (ServiceHandle); main thread only. A cancel of either stops
    // the whole run. The subscription step is set when a run starts, the video step when the
    // run reaches it; both are emptied by a cancel.
    std::shared_ptr<RunningService> subscriptionService;
    std::shared_ptr<RunningService> videoService;

    // Set by a manual start and cleared when its run ends; written on the main thread.
    static inline std::atomic<bool> downloadInProgress = false;

    // Main thread. Returns at once; the run goes on in the thread pool and the framework's
    // network thread.
    void start(bool manual);
    // Whether a run of either kind is under way.
    bool isRunning() const;
    // Cancels the subscription step, then the video step, each when present.
    void cancel();

private:
    friend class DownloadRun;

    std::shared_ptr<DownloadRun> currentRun() const;
    bool isCurrent(const std::shared_ptr<DownloadRun>& run) const;

    // The steps of a run; each continues in the thread pool.
    void startSubscriptionService(std::shared_ptr<DownloadRun> run);
    void startVideoService(std::shared_ptr<DownloadRun> run);
    // A step's shared start: the access token is fetched, `prepare` builds the step's
    // configuration in the pool and returns what starts the step, which then runs on the main
    // thread while the run is still the current one. A failure is reported under `function`
    // and ends the run.
    using Refresher = std::function<QFuture<QString>()>;
    using Prepare = std::function<std::function<void()>(Services&, const QString& token, Refresher refreshToken)>;
    void startWithToken(std::shared_ptr<DownloadRun> run, const QString& function, Prepare prepare);
    void subscriptionServiceFinished(std::shared_ptr<DownloadRun> run);
    void videoServiceFinished(std::shared_ptr<DownloadRun> run);

    // Main thread: the end of a run however it ends. The flag is cleared, the strip hidden,
    // the texts emptied (the footer tells why a failed run failed), the title restored and the
    // toolbar refreshed; after a cancel the fields are emptied too. Does nothing for a run that
    // has already ended.
    void endRun(const std::shared_ptr<DownloadRun>& run, bool cancelled);

    Common::Dependency<Authentication> _authentication;
    Common::Dependency<Data::Repository> _repository;
    Common::Dependency<ServiceTimer> _timer;
    Common::Dependency<Data::Schema> _schema;

    mutable QMutex _mutex;
    std::shared_ptr<DownloadRun> _current; // the run under way, guarded by _mutex
};

} // namespace quenlark
