#pragma once

#include "player/ActiveTabs.h"

#include <QWidget>

namespace quenlark {

class TabBar;
class TabItem;

// Stand-in for the player pane's view: the strip and the records of its tabs. It registers
// itself in Common::Views, where the web players find it.
class TabView : public QWidget {
    Q_OBJECT
public:
    explicit TabView(QWidget* parent = nullptr);

    TabBar* tabBar;
    ActiveTabs activeTabs;
    // The closed tabs, the last closed at the end.
    QList<TabObj> closedTabs;

    // The strip closed the tab at `index`: its record moves to the closed-tab stack.
    void tabClosed(int index);
    // The last closed tab returns to the strip, unselected.
    void reopenClosedTab();
    // Shows the channel of the tab (the selected one without a tab) in the tree.
    void findChannel(TabItem* tab = nullptr);
    // Copies the address of the tab's video (the selected tab's without a tab).
    void copyURL(TabItem* tab = nullptr);
};

} // namespace quenlark
