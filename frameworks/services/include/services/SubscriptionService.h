#pragma once

#include "services/Configs.h"
#include "services/Results.h"
#include "services/Service.h"

#include <memory>

namespace Services {

// Lists every page of the user's subscriptions (1 quota unit per 50 channels) and reports the
// channels that are new against the stored ones, with their metadata, and the stored channels no
// longer subscribed. Removed channels are reported only after a complete, error-free listing.
class SubscriptionService : public Service {
public:
    SubscriptionService(std::weak_ptr<ServiceDelegate> delegate, SubscriptionConfig config,
                        std::shared_ptr<SubscriptionResult> result);

    const SubscriptionConfig config;
    const std::shared_ptr<SubscriptionResult> result;
};

} // namespace Services
