#pragma once

#include <services/ServiceType.h>

#include <QDateTime>
#include <QString>

namespace quenlark {

struct DownloadFailure;

// What the main window shows of a download while it goes on: the toolbar, the thin strip with
// its bar, and the phase with its percentage in the footer, or in the header while the footer
// is hidden. Main thread; each step skips a controller that is not registered.
class DownloadProgress {
public:
    DownloadProgress() = delete;

    static QString phaseText(::Services::ServiceType type);

    // A service has started: toolbar, the bar at 0 (the strip shows for the subscription
    // service), the phase text.
    static void started(::Services::ServiceType type);
    // The bar at the value clamped to 0...100; the texts with the value as delivered.
    static void progressed(::Services::ServiceType type, int value);
    // The texts emptied; after the video service the strip hides and the title comes back.
    static void finished(::Services::ServiceType type);
    // The end of a run, however it ended: the strip hidden, the texts emptied, the title back,
    // the toolbar refreshed. The footer keeps `failure` until the next run writes its phase.
    static void ended(const QString& failure = {});
    static void refreshToolbar();

    // What the footer says of a run that failed; empty for one that did not.
    static QString failureText(const DownloadFailure& failure);
    // When a quota pause ends, in words: "at 09:00", "tomorrow at 09:00", "on 2024-05-03 at 09:00".
    static QString resumeTime(const QDateTime& until);
};

} // namespace quenlark
