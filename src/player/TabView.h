#pragma once

#include "player/ActiveTabs.h"
#include "player/TabBar.h"

#include <QWidget>

namespace quenlark {

class PlayerView;
class TabItem;

// The player pane's content: the tab bar above the selected tab's player. It shows the bar from
// two tabs on, swaps the shown player when a tab is selected, and keeps the records of the open
// and the closed tabs in step with the bar. It registers itself in Common::Views, where the
// menus, the tab commands and the web players find it.
class TabView : public QWidget, public TabBarDelegate {
    Q_OBJECT
public:
    static constexpr int barHeight = 30;

    explicit TabView(QWidget* parent = nullptr);
    ~TabView() override;

    TabBar* tabBar;
    // Holds the selected tab's player, or nothing.
    QWidget* contentView;
    ActiveTabs activeTabs;
    RemovedTabs removedTabs;

    void didAddTab(TabItem* tab) override;
    void didSelectTab(TabItem* tab) override;
    void didCloseTab(TabItem* tab) override;

    // The saved tabs are added after the open ones; the first of them is selected when no tab is.
    void restoreSession();
    // The last closed tab returns, unselected unless no tab is selected.
    void reopenClosedTab();
    // Shows the channel of the tab (the selected one without a tab) in the tree.
    void findChannel(TabItem* tab = nullptr);
    // Copies the address of the tab's video (the selected tab's without a tab).
    void copyURL(TabItem* tab = nullptr);
    // The tab's record and the shown player take the video the tab shows now; the player loads it.
    void reloadPlayer(TabItem* tab);
    PlayerView* currentPlayerView() const;

private:
    void setBarShown(bool shown);
    // Pauses the shown player and takes it out of the content view.
    void clearContent();
};

} // namespace quenlark
