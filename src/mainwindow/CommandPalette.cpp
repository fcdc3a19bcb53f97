/*
 * Carries out the shared commands along a few paths. Tree commands go through run, which has
 * target choose an outline, looks up its controller and applies the action to it. View commands
 * store a shared setting first and then reload or update the controllers concerned. The others act
 * on the current player tab, open a link or start the release check. Controllers are looked up for
 * each call and not kept, so each lookup is tested for null.
 */
#include "mainwindow/CommandPalette.h"

#include "mainwindow/FooterController.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/ToolbarController.h"
#include "player/PlayerView.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "player/VideoController.h"
#include "player/WebView.h"
#include "shared/TreeState.h"
#include "tree/ChannelNodeController.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"
#include "edits/CreateAction.h"
#include "edits/MarkAction.h"
#include "edits/RenameAction.h"
#include "extras/Update.h"

#include <common/Identifier.h>
#include <common/Links.h>
#include <common/Views.h>
#include <common/YouTube.h>

#include <QDesktopServices>
#include <QUrl>
#include <QWebEngineHistory>

namespace quenlark {

namespace {

void refreshToolbar()
{
    if (auto* toolbar = Common::Views::resolve<ToolbarController>())
        toolbar->updateButtons();
}

void updateFooterOptions()
{
    if (auto* footer = Common::Views::resolve<FooterController>())
        footer->updateOptions();
}

void reloadVideos()
{
    if (auto* videos = Common::Views::resolve<VideoController>())
        videos->reloadVideos();
}

template <class T>
void reload()
{
    if (auto* tree = Common::Views::resolve<T>())
        tree->reload();
}

int foldersBesideRoot()
{
    int count = 0;
    // The root is selected under the empty identifier and can't be renamed or removed, so it
    // doesn't count: the root and two folders give 2, the root alone gives 0.
    for (const QString& id : selectedFolders)
        if (id != Common::Identifier::empty)
            ++count;
    return count;
}

void open(const QString& link)
{
    QDesktopServices::openUrl(QUrl(link));
}

WebView* shownWebView()
{
    auto* tabs = Common::Views::resolve<TabView>();
    // Null is passed along at each step: no tab view, no current player or no web view all end in
    // nullptr, which the callers test.
    PlayerView* player = tabs ? tabs->currentPlayerView() : nullptr;
    return player ? player->webView : nullptr;
}

} // namespace

CommandPalette& CommandPalette::shared()
{
    static CommandPalette palette;
    return palette;
}

CommandPalette::Outline CommandPalette::target(Command command, WindowLayout layout, FocusedView focused)
{
    // The two-column layout has a single tree, so neither the command nor the focus matters.
    if (layout == WindowLayout::double_)
        return Outline::mixed;
    // In three columns only these follow the outline clicked last; the rest go to the categories.
    switch (command) {
    case Command::markSelected:
    case Command::remove:
    case Command::cut:
        // With the focus on the folders, "remove" goes to the folder outline; with any other focus
        // it goes to the channels.
        return focused == FocusedView::folder ? Outline::folder : Outline::channel;
    case Command::paste:
        // Channels are no target for pasting in three columns: the result is none, controller
        // returns nullptr and run does nothing.
        return focused == FocusedView::folder ? Outline::folder : Outline::none;
    default:
        // Undo, redo, marking all, creating and renaming go to the folder outline even when a
        // channel was clicked last.
        return Outline::folder;
    }
}

EditableNodeController* CommandPalette::controller(Command command)
{
    // Layout and focus are read at this moment, so the same command can reach another outline on
    // the next call.
    switch (target(command, windowLayout, focusedOutline)) {
    case Outline::mixed:
        return Common::Views::resolve<MixedNodeController>();
    case Outline::folder:
        return Common::Views::resolve<FolderNodeController>();
    case Outline::channel:
        return Common::Views::resolve<ChannelNodeController>();
    case Outline::none:
        break;
    }
    return nullptr;
}

void CommandPalette::checkForUpdate()
{
    Update().check(true);
}

void CommandPalette::requestFeature()
{
    open(Common::Links::featureRequests());
}

void CommandPalette::reportBug()
{
    open(Common::Links::reportBug());
}

void CommandPalette::openUserGuide()
{
    open(Common::Links::guide());
}

void CommandPalette::openAppEvents()
{
    open(Common::Links::appEvents());
}

bool CommandPalette::canRename() const
{
    // True for one folder or more; selected channels play no part.
    return foldersBesideRoot() > 0;
}

bool CommandPalette::canRemove() const
{
    // Folders and channels count together: no folder but the root and one channel give 1, so
    // removing is possible.
    return foldersBesideRoot() + selectedChannels.size() != 0;
}

bool CommandPalette::canCut() const
{
    return canRemove();
}

void CommandPalette::run(Command command, const std::function<void(EditableNodeController&)>& action, bool refresh)
{
    // The pointer is used within this call only, as a layout switch may bring another controller
    // into play.
    EditableNodeController* tree = controller(command);
    if (!tree)
        return;
    action(*tree);
    // Skipped for the commands that pass false, whose outlines do this themselves.
    if (refresh)
        refreshToolbar();
}

void CommandPalette::markAll()
{
    run(Command::markAll, [](EditableNodeController& tree) { tree.markAction->markAll(); });
}

void CommandPalette::markSelected()
{
    run(Command::markSelected, [](EditableNodeController& tree) { tree.markAction->markSelected(); });
}

void CommandPalette::createFolder()
{
    run(Command::createFolder, [](EditableNodeController& tree) { tree.createAction->create(); });
}

void CommandPalette::renameFolder()
{
    run(Command::renameFolder, [](EditableNodeController& tree) { tree.renameAction->rename(); });
}

// The outlines refresh the toolbar themselves after removing, cutting and pasting.
void CommandPalette::remove()
{
    run(Command::remove, [](EditableNodeController& tree) { tree.removeSelected(); }, false);
}

void CommandPalette::cut()
{
    run(Command::cut, [](EditableNodeController& tree) { tree.cutNodes(); }, false);
}

void CommandPalette::paste()
{
    run(Command::paste, [](EditableNodeController& tree) { tree.pasteNodes(); }, false);
}

void CommandPalette::undo()
{
    run(Command::undo, [](EditableNodeController& tree) { tree.undoLastChange(); });
}

void CommandPalette::redo()
{
    run(Command::redo, [](EditableNodeController& tree) { tree.redoLastChange(); });
}

void CommandPalette::back()
{
    // The history is asked first, so the command has no effect on the oldest page or without a web
    // view.
    if (WebView* web = shownWebView(); web && web->history()->canGoBack())
        web->back();
}

void CommandPalette::forward()
{
    if (WebView* web = shownWebView(); web && web->history()->canGoForward())
        web->forward();
}

void CommandPalette::openInBrowser()
{
    auto* tabs = Common::Views::resolve<TabView>();
    // Both a missing tab view and an empty selection give null, and then nothing is opened.
    TabItem* tab = tabs ? tabs->tabBar->selectedTab.data() : nullptr;
    if (tab)
        QDesktopServices::openUrl(Common::YouTube::videoURL(tab->videoId));
}

void CommandPalette::setVideoListMode(VideoListMode mode)
{
    // Choosing the current mode again costs no reload.
    if (videoListMode == mode)
        return;
    // Stored before the reload, so that code reading the mode during it finds the new value.
    videoListMode = mode;
    reloadVideos();
    updateFooterOptions();
}

void CommandPalette::showAllVideos()
{
    setVideoListMode(VideoListMode::all);
}

void CommandPalette::showUnwatchedVideos()
{
    setVideoListMode(VideoListMode::unwached);
}

// Stored and reloaded even when unchanged.
void CommandPalette::setChannelSort(ChannelSortMode sort)
{
    channelSort = sort;
    // Channels are listed in the channel outline in three columns and in the mixed tree in two, so
    // only that one is reloaded.
    if (windowLayout == WindowLayout::triple)
        reload<ChannelNodeController>();
    else
        reload<MixedNodeController>();
    updateFooterOptions();
}

void CommandPalette::sortChannelsByDate()
{
    setChannelSort(ChannelSortMode::subscribed);
}

void CommandPalette::sortChannelsByTitle()
{
    setChannelSort(ChannelSortMode::title);
}

// Only the two-column tree shows categories among channels; the three-column outlines read the
// value when that tree is next loaded.
void CommandPalette::displayFoldersAbove()
{
    folderPosition = FolderPosition::folderAbove;
    if (windowLayout == WindowLayout::double_)
        reload<MixedNodeController>();
}

void CommandPalette::displayFoldersBelow()
{
    folderPosition = FolderPosition::folderBelow;
    if (windowLayout == WindowLayout::double_)
        reload<MixedNodeController>();
}

void CommandPalette::setWindowLayout(WindowLayout layout)
{
    // Without this test, choosing the current layout again would clear the user's selection.
    if (windowLayout == layout)
        return;
    // The selection belongs to the outlines being left. It is emptied before the switch, so
    // canRename and canRemove are false until something is selected in the new layout.
    selectedChannels = {};
    selectedFolders = {};
    windowLayout = layout;
    // The new layout is already stored here, so code run by the switch reads it. Without a
    // registered main controller the value is still kept.
    if (auto* main = Common::Views::resolve<MainControllerBase>())
        main->switchLayout();
    // Comes after the switch, so that buttons and options are updated for the new layout and the
    // emptied selection.
    refreshToolbar();
    updateFooterOptions();
}

void CommandPalette::doubleWindowLayout()
{
    setWindowLayout(WindowLayout::double_);
}

void CommandPalette::tripleWindowLayout()
{
    setWindowLayout(WindowLayout::triple);
}

} // namespace quenlark
