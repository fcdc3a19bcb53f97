#pragma once

#include "mainwindow/MainControllerBase.h"

#include <common/Container.h>

namespace Data {
class Repository;
class Schema;
} // namespace Data

namespace quenlark {

class ServiceTimer;
class Services;

// The root controller the main window shows: the base's content, and the start-up tasks when
// its view first appears: marking every video watched (at once or after asking), the periodic
// timer with a first download, and the Dock badge. They run once per main window; showing the
// window again after it was minimised runs nothing.
class MainController : public MainControllerBase {
    Q_OBJECT
public:
    static constexpr int askDelayMsecs = 500;

    Common::Dependency<Data::Schema> _schema;
    Common::Dependency<Data::Repository> _repository;
    Common::Dependency<ServiceTimer> _serviceTimer;
    Common::Dependency<Services> _services;

    // The marking without a question, then the download step.
    void autoMarkWatchedStartup();
    // The question, half a second from now; nothing when this controller is gone by then.
    void scheduleAskMarkWatched();
    // Asks; marks on "OK"; the download step either way.
    void askMarkWatchedStartup();

protected:
    void viewDidAppear() override;
    // With "autoStartupDownload" on: the periodic timer, then an automatic download.
    virtual void startupDownload();
    // The Dock badge shows the unwatched count with "showDockBadge" on, and is cleared without.
    virtual void badgeStep();

private:
    // Every video watched: the database, then the tree's counters and rows, the rows and cache
    // of the list and the footer's count. A refused write changes nothing on screen.
    bool markAllWatched(const QString& function);

    bool _started = false;
};

} // namespace quenlark
