#pragma once

// Stand-in for the shared commands, with only the ones the footer's options run so far.

#include "mainwindow/FooterController.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/ToolbarController.h"
#include "player/VideoController.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "tree/ChannelNodeController.h"
#include "tree/MixedNodeController.h"

#include <common/Views.h>

namespace quenlark {

class CommandPalette {
public:
    static CommandPalette& shared()
    {
        static CommandPalette palette;
        return palette;
    }

    void showAllVideos() { setVideoListMode(VideoListMode::all); }
    void showUnwatchedVideos() { setVideoListMode(VideoListMode::unwached); }
    void sortChannelsByDate() { setChannelSort(ChannelSortMode::subscribed); }
    void sortChannelsByTitle() { setChannelSort(ChannelSortMode::title); }
    void doubleWindowLayout() { setWindowLayout(WindowLayout::double_); }
    void tripleWindowLayout() { setWindowLayout(WindowLayout::triple); }

private:
    template <class T, class F>
    static void with(F&& f)
    {
        if (T* target = Common::Views::resolve<T>())
            f(*target);
    }
    static void updateOptions() { with<FooterController>([](FooterController& f) { f.updateOptions(); }); }

    static void setVideoListMode(VideoListMode mode)
    {
        if (videoListMode == mode)
            return;
        videoListMode = mode;
        with<VideoController>([](VideoController& v) { v.reloadVideos(); });
        updateOptions();
    }
    static void setChannelSort(ChannelSortMode mode)
    {
        channelSort = mode;
        if (windowLayout == WindowLayout::triple)
            with<ChannelNodeController>([](ChannelNodeController& c) { c.reload(); });
        else
            with<MixedNodeController>([](MixedNodeController& m) { m.reload(); });
        updateOptions();
    }
    static void setWindowLayout(WindowLayout layout)
    {
        if (windowLayout == layout)
            return;
        selectedChannels.clear();
        selectedFolders.clear();
        windowLayout = layout;
        with<MainControllerBase>([](MainControllerBase& m) { m.switchLayout(); });
        with<ToolbarController>([](ToolbarController& t) { t.updateButtons(); });
        updateOptions();
    }
};

} // namespace quenlark
