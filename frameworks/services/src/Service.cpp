/*
 * Passes each call on to the shared Job, which can outlive the Service because a run holds its own
 * reference.
 */
#include "services/Service.h"
#include "services/Job.h"

namespace Services {

Service::Service(std::shared_ptr<Job> job) : _job(std::move(job)) {}
Service::~Service() = default;

QFuture<void> Service::start()
{
    return _job->start();
}

void Service::cancel()
{
    _job->cancel();
}

bool Service::isCancelled() const
{
    return _job->isCancelled();
}

ServiceType Service::type() const
{
    return _job->type();
}

} // namespace Services
