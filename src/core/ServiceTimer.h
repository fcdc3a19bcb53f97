#pragma once

#include <QPointer>
#include <QTimer>

namespace quenlark {

// Holds the periodic download timer. The timer belongs to the application object; this field
// only watches it, so a timer deleted elsewhere reads as absent.
class ServiceTimer {
public:
    static constexpr int interval = 900; // seconds
    static constexpr const char* objectName = "ServiceTimer";

    ~ServiceTimer() { invalidate(); }

    QPointer<QTimer> timer;

    // (Re)schedules the periodic timer when "downloadPeriodically" is on.
    void restart();
    // Stops and drops the timer, when there is one.
    void invalidate();
    // The timer's action.
    void startService();
};

} // namespace quenlark
