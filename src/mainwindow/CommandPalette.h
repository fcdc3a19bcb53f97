#pragma once

#include "shared/NodeType.h"
#include "shared/Settings.h"

#include <common/Container.h>

#include <functional>

namespace quenlark {

class Changes;
class EditableNodeController;
class Windows;

// The commands that the menus, the toolbar, the footer and the settings share. Each finds its
// target when it runs: the stored layout, the outline clicked last and the shared selection,
// and the live controller looked up in Common::Views. It keeps no state of its own; a command
// whose target is not registered does nothing. Main thread only.
class CommandPalette {
public:
    static CommandPalette& shared();

    Common::Dependency<Windows> _windows;
    Common::Dependency<Changes> _changes;

    // The outline a tree command goes to, by layout and the outline clicked last.
    enum class Command { markAll, markSelected, createFolder, renameFolder, remove, cut, paste, undo, redo };
    enum class Outline { none, mixed, folder, channel };
    static Outline target(Command command, WindowLayout layout, FocusedView focused);

    // A user-initiated release check.
    void checkForUpdate();
    void requestFeature();
    void reportBug();
    void openUserGuide();
    void openAppEvents();

    bool canRename() const;
    bool canRemove() const;
    bool canCut() const;

    void markAll();
    void markSelected();
    void createFolder();
    void renameFolder();
    void remove();
    void cut();
    void paste();
    void undo();
    void redo();

    void back();
    void forward();
    void openInBrowser();

    void showAllVideos();
    void showUnwatchedVideos();
    void sortChannelsByDate();
    void sortChannelsByTitle();
    void displayFoldersAbove();
    void displayFoldersBelow();
    void doubleWindowLayout();
    void tripleWindowLayout();

private:
    CommandPalette() = default;
    // The live controller of the command's target outline; nullptr when none is registered.
    static EditableNodeController* controller(Command command);
    // Runs the action on the command's outline, then refreshes the toolbar when asked; nothing
    // when the outline is not registered.
    static void run(Command command, const std::function<void(EditableNodeController&)>& action, bool refresh = true);
    static void setVideoListMode(VideoListMode mode);
    static void setChannelSort(ChannelSortMode sort);
    static void setWindowLayout(WindowLayout layout);
};

} // namespace quenlark
