#pragma once

#include "services/ServiceType.h"

namespace Services {

// What a service tells about its run. The callbacks come from the framework's network thread,
// one at a time and in the order of the run: started, progress (0 to 100) as often as the value
// changes, then finished or cancelled. They must return quickly and never wait for a service's
// future: requests in flight, and every later service, wait for them.
class ServiceDelegate {
public:
    virtual ~ServiceDelegate() = default;
    virtual void serviceStarted(ServiceType type) = 0;
    virtual void serviceProgress(ServiceType type, int value) = 0;
    virtual void serviceFinished(ServiceType type) = 0;
    virtual void serviceCancelled(ServiceType type) = 0;
};

} // namespace Services
