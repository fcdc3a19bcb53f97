/*
 * Keeps the launch moment and one measured startup figure, both on a steady clock that changes of
 * the system time don't affect.
 */
#include "core/LaunchTime.h"

namespace quenlark {

namespace {
std::optional<LaunchClock::time_point> launched;
std::optional<qint64> measured;
} // namespace

std::optional<LaunchClock::time_point> launchTime()
{
    return launched;
}

void measureStartupTime()
{
    if (!launched)
        return;
    const auto elapsed = LaunchClock::now() - *launched;
    // Whole milliseconds, cut off: 1,999,999 ns gives 1.
    measured = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1'000'000;
}

std::optional<qint64> startupTime()
{
    return measured;
}

void detail::recordLaunchTime()
{
    launched = LaunchClock::now();
    measured.reset();
}

} // namespace quenlark
