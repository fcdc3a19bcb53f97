#pragma once

#include <QHash>
#include <QString>
#include <atomic>

namespace quenlark {

// Which channels count as active. The computation itself is not here yet; `start()` only marks
// a refresh as requested.
class ChannelActivity {
public:
    QHash<QString, int> cache;   // channel id -> days since its newest video
    QHash<QString, bool> active; // channel id -> below the threshold
    std::atomic<bool> isRunning = false;
    std::atomic<bool> isReady = false;

    void start();
};

} // namespace quenlark
