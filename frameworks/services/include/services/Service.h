#pragma once

#include "services/ServiceDelegate.h"
#include "services/ServiceType.h"

#include <QFuture>
#include <memory>

namespace Services {

class Job;

// One run of a download service. start() returns at once; the work runs on the framework's
// network thread and the returned future finishes after the finished or cancelled callback. A
// run lives on by itself until it ends, even when its Service object is released before.
class Service {
public:
    virtual ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Starts the run once; later calls return the same future.
    QFuture<void> start();
    // Stops the requests in flight and reports cancelled (once). The result stays empty. A
    // service cancelled before start() reports cancelled as soon as it is started.
    void cancel();
    // True from the first cancel() on.
    bool isCancelled() const;
    ServiceType type() const;

protected:
    explicit Service(std::shared_ptr<Job> job);

private:
    std::shared_ptr<Job> _job;
};

} // namespace Services
