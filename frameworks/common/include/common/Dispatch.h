#pragma once

#include <QObject>
#include <functional>

namespace Common {

// Hops onto the main thread. Work queued here runs in the main event loop, after the caller
// returns, even when the caller is the main thread itself.
struct Dispatch {
    static void main(std::function<void()> work);
    // Runs `work` on the main thread only while `context` is alive.
    static void main(QObject* context, std::function<void()> work);
    static bool isMain();
};

} // namespace Common
