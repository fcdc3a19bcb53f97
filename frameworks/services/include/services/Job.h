#pragma once

#include "services/Results.h"
#include "services/ServiceDelegate.h"
#include "services/ServiceType.h"

#include <QFuture>
#include <QPromise>
#include <QString>
#include <atomic>
#include <optional>
#include <memory>

class QNetworkAccessManager;

namespace Services {

namespace api {
class Client;
}
struct ServiceConfig;

// The inner side of a Service: the run itself, confined to the network thread from begin() to
// its end, kept alive by its own reference while it runs. Only start(), cancel() and the
// read-only accessors are called from other threads.
class Job : public std::enable_shared_from_this<Job> {
public:
    Job(ServiceType type, std::weak_ptr<ServiceDelegate> delegate);
    virtual ~Job();

    QFuture<void> start();
    void cancel();
    bool isCancelled() const { return _cancelled; }
    ServiceType type() const { return _type; }

protected:
    // Network thread. run() sends the first requests; the subclass calls finish() or stop() once
    // its work is done.
    virtual void run() = 0;
    // Copies what the run gathered into the shared result, just before the finished callback.
    virtual void publish() = 0;
    virtual void addError(const ServiceError& error) = 0;

    void setConfig(const ServiceConfig* config) { _config = config; }
    api::Client& client() { return *_client; }
    bool isRunning() const { return _phase == Phase::running && !_cancelled; }
    void progress(int value);
    void finish();
    // A failure that ends the run: the requests in flight stop, the error is recorded and what
    // was complete before it is delivered.
    void stop(const ServiceError& error);
    // The quota is used up: stop, and keep every run from asking again before Google's reset.
    void stopForQuota(const QString& function);
    ServiceError error(const QString& message, const QString& function) const;
    // An error entry when the endpoints may not carry the token, or the quota pause is on.
    std::optional<ServiceError> preflight(const QString& function) const;

private:
    enum class Phase { idle, running, done };
    void begin(QNetworkAccessManager& manager);
    void handleCancel();
    void end(bool cancelled);
    template <class F>
    void notify(F call);

    const ServiceType _type;
    const std::weak_ptr<ServiceDelegate> _delegate;
    const ServiceConfig* _config = nullptr;
    std::unique_ptr<api::Client> _client;
    std::atomic<bool> _cancelled = false;
    std::atomic<bool> _started = false;
    Phase _phase = Phase::idle; // network thread only
    bool _cancelReported = false;
    int _lastProgress = -1;
    QPromise<void> _promise;
    QFuture<void> _future;
    std::shared_ptr<Job> _self;
};

// A service made without a result object still has one to fill.
template <class T>
std::shared_ptr<T>& ensure(std::shared_ptr<T>& result)
{
    if (!result)
        result = std::make_shared<T>();
    return result;
}

} // namespace Services
