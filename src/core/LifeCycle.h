#pragma once

#include <common/Container.h>

#include <functional>

namespace Data {
class Schema;
class Repository;
} // namespace Data

namespace quenlark {

class Windows;
class Services;
class ServiceTimer;
class ChannelActivity;

// The launch and termination sequences.
class LifeCycle {
public:
    // How long termination waits for the database clean-up before it closes the database.
    static constexpr int cleanupTimeout = 3000; // ms

    void start();
    void stop();

    // Ends the application; the database alert's "Quit" calls it (tests replace it).
    std::function<void()> quit;

    LifeCycle();

private:
    // Leaves the signed-in start when the user's database cannot be used: the user chooses to
    // quit or to sign out instead of facing an empty main window.
    void databaseFailed(const QString& reason);

    Common::Dependency<Data::Schema> _schema;
    Common::Dependency<Windows> _windows;
    Common::Dependency<Services> _services;
    Common::Dependency<Data::Repository> _reposirory;
    Common::Dependency<ServiceTimer> _serviceTimer;
    Common::Dependency<ChannelActivity> _channelActivity;
};

} // namespace quenlark
