#pragma once

// Stand-ins of the controllers that commands and settings refresh, counting instead of
// refreshing. They are registered without views: the callers only look them up.

#include "mainwindow/FooterController.h"
#include "mainwindow/MainControllerBase.h"
#include "shared/Settings.h"
#include "tree/ChannelNodeController.h"
#include "tree/MixedNodeController.h"

namespace tree_test {

class CountingFooter : public quenlark::FooterController {
    Q_OBJECT
public:
    int updates = 0;
    void updateOptions() override { ++updates; }
};

class CountingMain : public quenlark::MainControllerBase {
    Q_OBJECT
public:
    int switches = 0, toolbars = 0, footers = 0;
    quenlark::WindowLayout switchedTo = quenlark::WindowLayout::double_;
    void updateToolbar() override { ++toolbars; }
    void updateFooter() override { ++footers; }
    void switchLayout() override
    {
        ++switches;
        switchedTo = quenlark::windowLayout;
    }
};

class CountingMixed : public quenlark::MixedNodeController {
public:
    int reloads = 0;
    void reload() override { ++reloads; }
};

class CountingChannels : public quenlark::ChannelNodeController {
public:
    int reloads = 0;
    void reload() override { ++reloads; }
};

} // namespace tree_test
