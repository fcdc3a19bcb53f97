#pragma once

#include <QtGlobal>
#include <chrono>
#include <optional>

namespace quenlark {

using LaunchClock = std::chrono::steady_clock;

// When the application delegate was constructed; empty before.
std::optional<LaunchClock::time_point> launchTime();

// Whole milliseconds from the launch to now, kept in memory only; nothing without a launch time.
void measureStartupTime();
// The figure of the latest measurement since the launch, if any.
std::optional<qint64> startupTime();

namespace detail {
// Only the application delegate's constructor records the launch.
void recordLaunchTime();
} // namespace detail

} // namespace quenlark
