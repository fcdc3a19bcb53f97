#pragma once

#include <atomic>
#include <memory>

namespace quenlark {

// A download service of the latest run, as far as the application stops it.
class RunningService {
public:
    virtual ~RunningService() = default;
    virtual void cancel() = 0;
};

// The download runs. Both services stay empty until the first run.
class Services {
public:
    std::shared_ptr<RunningService> subscriptionService;
    std::shared_ptr<RunningService> videoService;

    // Set by a manual start and cleared when its run ends.
    static inline std::atomic<bool> downloadInProgress = false;

    void start(bool manual);
};

} // namespace quenlark
