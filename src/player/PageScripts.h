#pragma once

#include <QString>

namespace quenlark {

// The scripts the web players evaluate in their pages.
struct PageScripts {
    static const QString pause;
    static const QString play;
    // Its result is the playback position in seconds.
    static const QString currentTime;
    // Switch the page's autoplay off, retrying every 1024 ms until the toggle exists.
    static const QString autoplaySwitch;
    // Switch the page's player to its cinema layout, retrying every 64 ms.
    static const QString cinema;
    // Stop the timer that the latest evaluation of the script above started.
    static const QString stopAutoplaySwitch;
    static const QString stopCinema;
};

} // namespace quenlark
