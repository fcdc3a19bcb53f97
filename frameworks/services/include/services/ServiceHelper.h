#pragma once

#include <QDateTime>
#include <atomic>

namespace Services {

// The limit on manual runs and the record of the last stored results.
class ServiceHelper {
public:
    // Manual runs left in the current 15-minute window; every automatic run sets it to 3.
    static inline std::atomic<int> runs = 3;
    // After a refused manual run: the minutes until one is allowed again.
    static inline std::atomic<int> wait = 0;

    static constexpr int manualRuns = 3;
    static constexpr int windowMinutes = 15;

    // Whether a manual run may start now; counts it when it may, sets `wait` when it may not.
    static bool isServiceAllowedToRun();
    static bool isServiceAllowedToRun(const QDateTime& now);

    // While Google's daily quota is used up: when the services may ask again (UTC). An invalid
    // date when they may ask now.
    static QDateTime pausedUntil();

    // After the subscription result is stored: the configuration's serviceInfo. After the video
    // result is stored: the time. Recorded in the current user's folder; throws
    // Common::Exception when that fails.
    static void updateServiceInfo(qint64 serviceInfo);
    static void updateServiceInfo(const QDateTime& date);

    // What was recorded last: 0 and an invalid date before the first time.
    static qint64 subscriptionInfo();
    static QDateTime videoDate();

    // Forgets the window (tests).
    static void reset();
};

} // namespace Services
